#include "linediff/CheckpointBand.h"
#include "linediff/internal/LineDiffStages.h"
#include "linediff/ShortestPath.h"
#include "tests/linediff/DiffTestData.h"
#include "tests/linediff/ReferenceDiff.h"

#include <gtest/gtest.h>

using namespace linediff;

namespace {

// The band algorithm, with the engine's estimate as its width, gives the text that
// the least count's band gives; so does the engine. The estimate is the count of one
// path, so at least the least count.
void ExpectTheTextOfTheBandAlgorithm(const std::vector<std::string>& newLines,
                                     const std::vector<std::string>& oldLines,
                                     const std::string& where) {
    ReferenceDiff reference(newLines, oldLines);
    LineDiffStages diff;
    diff.SetLines(newLines, oldLines);
    const uint32_t estimate = diff.EstimateBand();
    ASSERT_GE(estimate, reference.LeastChanges()) << where;
    const std::string expected = reference.BuildText();
    ASSERT_EQ(reference.BuildTextWithWidth(estimate), expected) << where;
    diff.BuildText();
    ASSERT_EQ(diff.Text(), expected) << where;
}

struct PairShape {
    std::string name;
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
            if (shape.name == "banded, unbalanced") {
                newLines.resize(newLines.size() / (1 + data.Below(3)));
            }
            if (n % 2 == 1) {
                std::swap(newLines, oldLines);
            }
            ExpectTheTextOfTheBandAlgorithm(newLines, oldLines,
                                            shape.name + " " + std::to_string(n));
        }
    }
}

// One file is the other with a block put in at its start, its end or inside it, or the
// same file: the lines after the common first ones, the tube along the block and the
// ends where it meets the rest. A block of the other lines' kinds (few of them) and
// edits outside it make many paths of least count, so the ties decide where the block
// and the changes show.
struct BlockShape {
    std::string name;
    uint32_t alphabet;      // of the file's lines
    uint32_t blockAlphabet; // 0: lines of the block's own
    double changeRate;      // of the lines outside the block
};

std::vector<std::string> BlockLines(DiffTestData& data, uint32_t count, uint32_t alphabet) {
    if (alphabet != 0) {
        return data.Lines(count, alphabet);
    }
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < count; ++i) {
        lines.push_back("block " + std::to_string(i));
    }
    return lines;
}

TEST(LineDiffReferenceTest, ABlockOfOneFileGivesTheTextOfTheBandAlgorithm) {
    const BlockShape shapes[] = {
        {"own lines", 1000, 0, 0.0},
        {"own lines, the rest edited", 1000, 0, 0.03},
        {"lines of the file's kinds", 1000, 1000, 0.0},
        {"few kinds everywhere", 3, 3, 0.0},
        {"few kinds, the rest edited", 4, 4, 0.05},
        {"own lines among few kinds", 2, 0, 0.02},
    };
    DiffTestData data(20261225);
    for (const BlockShape& shape : shapes) {
        for (int n = 0; n < 48; ++n) {
            const bool small = n % 4 == 0;
            std::vector<std::string> file =
                data.Lines(small ? data.Below(120) : 150 + data.Below(350), shape.alphabet);
            std::vector<std::string> other = data.Edit(file, shape.changeRate, shape.alphabet);
            const uint32_t blockLength = n % 12 == 11 ? 0 : 1 + data.Below(small ? 60 : 300);
            const std::vector<std::string> block =
                BlockLines(data, blockLength, shape.blockAlphabet);
            // At the start, at the end, anywhere.
            const size_t at = n % 3 == 0   ? 0
                              : n % 3 == 1 ? other.size()
                                           : data.Below(uint32_t(other.size()) + 1);
            other.insert(other.begin() + at, block.begin(), block.end());
            if (n % 2 == 1) {
                std::swap(file, other);
            }
            ExpectTheTextOfTheBandAlgorithm(other, file,
                                            shape.name + " " + std::to_string(n) + ", block of " +
                                                std::to_string(blockLength) + " at " +
                                                std::to_string(at));
        }
    }
}

// Pairs that end alike: the walk back may leave the common last lines early where an
// earlier line can take a last line's place at the same count, so those ties decide how
// many of them are common.
TEST(LineDiffReferenceTest, CommonLastLinesGiveTheTextOfTheBandAlgorithm) {
    using Lines = std::vector<std::string>;
    // Each pair's first lines differ; taking off all the common last lines would give
    // another text for each, taking off none of them the same.
    const std::pair<Lines, Lines> ties[] = {
        {{"x", "a"}, {"y", "a", "a"}},
        {{"x", "a", "b", "a", "b"}, {"y", "a", "b"}},
        {{"x", "", "a", ""}, {"y", ""}},
        {{"x", "a", "a", "c", "a"}, {"y", "b", "a", "c", "a"}},
        {{"x", "b", "a", "b", "c"}, {"y", "b", "c"}},
        {{"x", "a", "a", "c"}, {"y", "a", "c", "a", "a", "c"}},
    };
    for (const auto& [newLines, oldLines] : ties) {
        ExpectTheTextOfTheBandAlgorithm(newLines, oldLines, "tie of " + newLines.front());
        ExpectTheTextOfTheBandAlgorithm(oldLines, newLines, "tie of " + oldLines.front());
    }
    DiffTestData data(20261226);
    for (int n = 0; n < 3000; ++n) {
        const uint32_t alphabet = 1 + data.Below(6);
        const Lines start = data.Lines(data.Below(4), alphabet);
        const Lines end = data.Lines(data.Below(8), alphabet);
        Lines newLines = start;
        Lines oldLines = start;
        for (Lines* lines : {&newLines, &oldLines}) {
            const Lines middle = data.Lines(data.Below(10), alphabet);
            lines->insert(lines->end(), middle.begin(), middle.end());
            lines->insert(lines->end(), end.begin(), end.end());
        }
        ExpectTheTextOfTheBandAlgorithm(newLines, oldLines, "ending alike " + std::to_string(n));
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
        LineDiffStages estimated;
        estimated.SetLines(newLines, oldLines);
        uint32_t estimate = estimated.EstimateBand();
        uint32_t least = reference.LeastChanges();
        uint64_t estimateBytes = CheckpointBand::FillBytes(N, M, estimate) + PathBytes(N, M);
        uint64_t leastBytes = CheckpointBand::FillBytes(N, M, least) + PathBytes(N, M);
        ASSERT_LT(estimateBytes * 3, BandMatrix::FillBytes(N, M, estimate)) << n;
        narrower += leastBytes < estimateBytes;
        for (uint64_t budget : {estimateBytes, leastBytes}) {
            LineDiffStages diff;
            diff.SetMatrixBudget(budget);
            diff.SetLines(newLines, oldLines);
            diff.BuildText();
            ASSERT_TRUE(diff.Text() == expected) << n << ", budget " << budget;
        }
    }
    EXPECT_GT(narrower, 0);
}

} // namespace
