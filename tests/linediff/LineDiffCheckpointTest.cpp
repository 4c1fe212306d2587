#include "linediff/CheckpointBand.h"
#include "linediff/internal/LineDiffStages.h"
#include "tests/linediff/DiffTestData.h"
#include "tests/linediff/ReferenceDiff.h"

#include <gtest/gtest.h>

#include <functional>

using namespace linediff;

namespace {

using Lines = std::vector<std::string>;

// The band keeps every k-th row only and fills each segment again on the walk back; the
// text must be the one of the band that holds every row (the reference). The cases put
// changes where the segments meet: on and beside checkpoint rows, runs of added lines
// through them, deleted runs inside one checkpoint row, and the ends of the files.
struct CheckpointCase {
    const char* name;
    // The new lines from the old ones, for checkpoints every k new lines.
    std::function<Lines(const Lines& old, uint32_t k)> edit;
    uint32_t oldLines;
    // How many more new lines than old ones the edit makes: fixes k before the edit.
    int32_t grown;
};

Lines Replaced(Lines lines, std::initializer_list<uint32_t> rows) {
    for (uint32_t row : rows) {
        lines[row - 1] = "changed " + std::to_string(row);
    }
    return lines;
}

Lines Inserted(Lines lines, uint32_t before, uint32_t count) {
    for (uint32_t n = 0; n < count; ++n) {
        lines.insert(lines.begin() + before + n, "added " + std::to_string(n));
    }
    return lines;
}

Lines Erased(Lines lines, uint32_t first, uint32_t count) {
    lines.erase(lines.begin() + first, lines.begin() + first + count);
    return lines;
}

const CheckpointCase kCases[] = {
    {"first line changed", [](const Lines& old, uint32_t) { return Replaced(old, {1}); }, 2000, 0},
    {"last line changed", [](const Lines& old, uint32_t) { return Replaced(old, {2000}); }, 2000,
     0},
    {"lines added at the start", [](const Lines& old, uint32_t) { return Inserted(old, 0, 7); },
     2000, 7},
    {"lines deleted at the end", [](const Lines& old, uint32_t) { return Erased(old, 1990, 10); },
     2000, -10},
    {"changes on and beside checkpoint rows",
     [](const Lines& old, uint32_t k) {
         return Replaced(old, {k - 1, k, k + 1, 2 * k, 3 * k + 1, 5 * k - 1});
     },
     2000, 0},
    {"added run through a checkpoint row",
     [](const Lines& old, uint32_t k) { return Inserted(old, k - 4, 10); }, 2000, 10},
    {"added run from one checkpoint row to the next",
     [](const Lines& old, uint32_t k) { return Inserted(old, k - 1, k + 1); }, 1900, 46},
    {"deleted run in a checkpoint row",
     [](const Lines& old, uint32_t k) { return Erased(old, 2 * k, 30); }, 2000, -30},
    {"replaced block over several segments",
     [](const Lines& old, uint32_t k) {
         Lines lines = Erased(old, k - 3, 2 * k);
         return Inserted(lines, k - 3, 2 * k + 6);
     },
     2000, 6},
    {"last segment of one row", [](const Lines& old, uint32_t) { return Replaced(old, {1980}); },
     1981, 0},
    {"new side empty", [](const Lines&, uint32_t) { return Lines(); }, 2000, -2000},
    {"old side empty", [](const Lines&, uint32_t) { return Inserted({}, 0, 600); }, 0, 600},
};

// Few kinds of lines make many equal alternatives, so the ties decide much of the walk;
// a narrow band puts its edges on the path in every segment.
TEST(LineDiffCheckpointTest, CheckpointsGiveTheTextOfTheWholeBand) {
    DiffTestData data(5);
    for (const CheckpointCase& shape : kCases) {
        Lines oldLines = data.Edit(data.Lines(shape.oldLines, 12), 0.02, 12);
        oldLines.resize(shape.oldLines, "l0");
        uint32_t k = CheckpointBand::SegmentRows(uint32_t(int32_t(shape.oldLines) + shape.grown));
        Lines newLines = shape.edit(oldLines, k);
        ASSERT_EQ(newLines.size(), size_t(int32_t(shape.oldLines) + shape.grown)) << shape.name;

        ReferenceDiff reference(newLines, oldLines);
        LineDiffStages diff;
        diff.SetLines(newLines, oldLines);
        diff.BuildText();
        EXPECT_EQ(diff.Text(), reference.BuildText()) << shape.name;
        for (uint32_t width : {1u, 6u, 40u}) {
            EXPECT_EQ(BandText(newLines, oldLines, width), reference.BuildTextWithWidth(width))
                << shape.name << ", width " << width;
        }
    }
}

// About 20,000 rows: some 140 segments, changes in most of them.
TEST(LineDiffCheckpointTest, ManySegmentsGiveTheTextOfTheWholeBand) {
    DiffTestData data(8);
    Lines oldLines = data.Lines(20000, 200);
    Lines newLines = data.Edit(oldLines, 0.01, 200);
    ReferenceDiff reference(newLines, oldLines);
    LineDiffStages diff;
    diff.SetLines(newLines, oldLines);
    diff.BuildText();
    EXPECT_EQ(diff.Text(), reference.BuildText());
    EXPECT_EQ(BandText(newLines, oldLines, 30), reference.BuildTextWithWidth(30));
}

} // namespace
