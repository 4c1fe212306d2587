#include "linediff/CCheckpointBand.h"
#include "linediff/CLineDiff.h"
#include "tests/linediff/DiffTestData.h"
#include "tests/linediff/ReferenceDiff.h"
#include "linediff/ShortestPath.h"

#include <gtest/gtest.h>

namespace {

struct PairShape {
    const char* name;
    uint32_t minLines;
    uint32_t maxLines;
    double changeRate;
    uint32_t alphabet;
    int pairs;
};

// Small pairs take the whole matrix; pairs of 150 lines and more take the estimate's band,
// narrow with few changes, and reach its edges (where ties are decided) with many; the
// longest pairs walk back through some 50 to 80 segments of the checkpoint band.
TEST(LineDiffReferenceTest, GivesTheTextOfTheBandAlgorithm) {
    const PairShape shapes[] = {
        {"small, few lines kinds", 0, 40, 0.3, 4, 300},
        {"small, many changes", 0, 149, 0.6, 30, 100},
        {"banded, few changes", 150, 600, 0.02, 1000, 60},
        {"banded, some changes", 150, 600, 0.1, 200, 60},
        {"banded, many changes", 150, 600, 0.4, 20, 60},
        {"banded, few line kinds", 150, 600, 0.2, 3, 60},
        {"banded, unbalanced", 150, 600, 0.05, 50, 30},
        {"banded, many segments", 2000, 6000, 0.03, 100, 6},
    };
    DiffTestData data(20261222);
    for (const PairShape& shape : shapes) {
        for (int n = 0; n < shape.pairs; ++n) {
            uint32_t length = shape.minLines + data.Below(shape.maxLines - shape.minLines + 1);
            std::vector<std::string> oldLines = data.Lines(length, shape.alphabet);
            std::vector<std::string> newLines =
                data.Edit(oldLines, shape.changeRate, shape.alphabet);
            if (shape.name == std::string("banded, unbalanced")) {
                newLines.resize(newLines.size() / (1 + data.Below(3)));
            }
            if (n % 2 == 1) {
                std::swap(newLines, oldLines);
            }
            ReferenceDiff reference(newLines, oldLines);
            CLineDiff diff;
            diff.SetLines(newLines, oldLines);
            ASSERT_EQ(diff.EstimateBand(), reference.EstimateBand()) << shape.name << " " << n;
            diff.BuildText();
            ASSERT_EQ(diff.Text(), reference.BuildText()) << shape.name << " " << n;
        }
    }
}

// The estimate bounds the least count from above, so the band it gives holds every
// shortest path with a margin and the traceback never meets the band's edges. Narrower
// widths, asked for directly, put the edges on the path: the first cell without its
// diagonal, the cells beyond the row above, unstored neighbours and the ties at them.
TEST(LineDiffReferenceTest, NarrowBandsFollowTheEdgeRules) {
    DiffTestData data(99);
    int edgeDecided = 0;
    for (int n = 0; n < 400; ++n) {
        uint32_t alphabet = 2 + data.Below(20);
        std::vector<std::string> oldLines = data.Lines(data.Below(200), alphabet);
        std::vector<std::string> newLines = data.Edit(oldLines, 0.05 * data.Below(8), alphabet);
        ReferenceDiff reference(newLines, oldLines);
        uint32_t width = data.Below(uint32_t(newLines.size() + oldLines.size()) / 4 + 1);
        std::string expected = reference.BuildTextWithWidth(width);

        ASSERT_EQ(BandText(newLines, oldLines, width), expected) << n << " width " << width;
        uint32_t whole = uint32_t(newLines.size() + oldLines.size());
        edgeDecided += expected != ReferenceDiff(newLines, oldLines).BuildTextWithWidth(whole);
    }
    EXPECT_GT(edgeDecided, 0);
}

// A block deletion makes the estimate about twice the least count. Budgets far below
// the band that holds every row (once the linear-space method's share) must give the
// same text: the checkpoints of the estimate's band, and those of the least count's band,
// which leave only a narrower band (lines of few kinds: the linear-space method would
// pair them differently).
TEST(LineDiffReferenceTest, BudgetsBelowTheWholeBandGiveTheSameText) {
    DiffTestData data(3);
    int narrower = 0;
    for (int n = 0; n < 12; ++n) {
        std::vector<std::string> oldLines = data.Lines(1000 + data.Below(1000), 30);
        size_t cut = oldLines.size() / 2;
        std::vector<std::string> newLines(oldLines.begin(), oldLines.begin() + cut / 2);
        newLines.insert(newLines.end(), oldLines.begin() + cut / 2 + cut, oldLines.end());
        newLines = data.Edit(newLines, 0.01, 30);
        if (n % 2 == 1) {
            std::swap(newLines, oldLines);
        }
        ReferenceDiff reference(newLines, oldLines);
        const std::string expected = reference.BuildText();
        uint32_t N = uint32_t(newLines.size());
        uint32_t M = uint32_t(oldLines.size());
        uint32_t estimate = reference.EstimateBand();
        uint32_t least = uint32_t(N + M - 2 * LcsLength(newLines, oldLines));
        uint64_t estimateBytes = CCheckpointBand::FillBytes(N, M, estimate) + PathBytes(N, M);
        uint64_t leastBytes = CCheckpointBand::FillBytes(N, M, least) + PathBytes(N, M);
        ASSERT_LT(estimateBytes * 3, CBandMatrix::FillBytes(N, M, estimate)) << n;
        narrower += leastBytes < estimateBytes;
        for (uint64_t budget : {estimateBytes, leastBytes}) {
            CLineDiff diff;
            diff.SetMatrixBudget(budget);
            diff.SetLines(newLines, oldLines);
            diff.BuildText();
            ASSERT_TRUE(diff.Text() == expected) << n << ", budget " << budget;
        }
    }
    EXPECT_GT(narrower, 0);
}

} // namespace
