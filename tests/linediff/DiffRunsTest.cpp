/*
 * Checks that the runs made from an edit path describe the same difference as the text built for
 * it. The engine takes the lines and builds the text, its path is cut into runs, and the runs are
 * written out again by separate formatting and compared with the text. Fixed pairs also pin the
 * exact runs, while random pairs rely on the rebuilt text. The last test holds number columns
 * counted up in place against freshly formatted ones.
 */
#include "linediff/DiffRuns.h"
#include "linediff/internal/LineDiffStages.h"
#include "linediff/LineColumns.h"
#include "tests/linediff/DiffTestData.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace linediff;

// Found by the test framework's printer through the type's namespace.
void PrintTo(const DiffRun& run, std::ostream* out) {
    // Indexed by the numeric value of the kind, so the order of these names must follow that of
    // the enumerators; the "abc" markers below depend on it too.
    const char* kinds[] = {"Common", "Added", "Deleted"};
    *out << kinds[int(run.kind)] << "(" << run.First(LineSide::New) << ", "
         << run.First(LineSide::Old) << ", " << run.count << ")";
}

namespace {

using Lines = std::vector<std::string>;

// The text line that each line of each run must be, written out with printf.
std::string ExpectedLine(const DiffRun& run, uint32_t offset, const LineDiffStages& diff) {
    // Two numbers of ten digits, the most an unsigned 32-bit value has, take 25 characters and the
    // final zero, so 64 still suffice when both outgrow their five places.
    char columns[64];
    // Runs count lines from 0 and the text from 1: offset 1 in a run that begins at new position 2
    // is printed as 4 and looked up at index 3.
    const unsigned newNumber = run.First(LineSide::New) + offset + 1;
    const unsigned oldNumber = run.First(LineSide::Old) + offset + 1;
    std::string_view line;
    switch (run.kind) {
    case RunKind::Common:
        std::snprintf(columns, sizeof columns, " %5u %5u | ", newNumber, oldNumber);
        line = diff.NewLines()[newNumber - 1];
        break;
    case RunKind::Added:
        std::snprintf(columns, sizeof columns, " %5u >>>>> | ", newNumber);
        line = diff.NewLines()[newNumber - 1];
        break;
    case RunKind::Deleted:
        std::snprintf(columns, sizeof columns, " <<<<< %5u | ", oldNumber);
        line = diff.OldLines()[oldNumber - 1];
        break;
    }
    return columns + std::string(line) + "\n";
}

// The runs tile the path from (0, 0) to (N, M), alternate in kind, and the text shows
// their lines in their order, each run's first line behind its marker (none for common
// lines at the top).
void ExpectRunsMatchText(const LineDiffStages& diff, const std::vector<DiffRun>& runs,
                         const std::string& where) {
    std::string rebuilt = "\n";
    uint32_t newPos = 0;
    uint32_t oldPos = 0;
    for (size_t n = 0; n < runs.size(); ++n) {
        const DiffRun& run = runs[n];
        ASSERT_GT(run.count, 0u) << where;
        ASSERT_EQ(run.First(LineSide::New), newPos) << where << " run " << n;
        ASSERT_EQ(run.First(LineSide::Old), oldPos) << where << " run " << n;
        if (n > 0) {
            ASSERT_NE(run.kind, runs[n - 1].kind) << where << " run " << n;
        }
        if (n > 0 || run.kind != RunKind::Common) {
            rebuilt += "abc"[int(run.kind)];
        }
        for (uint32_t offset = 0; offset < run.count; ++offset) {
            rebuilt += ExpectedLine(run, offset, diff);
        }
        // A deleted run uses up no new lines and an added run no old ones: runs of 1 added, 1
        // deleted and 2 common move the positions to (1, 0), (1, 1) and (3, 3).
        newPos += run.kind == RunKind::Deleted ? 0 : run.count;
        oldPos += run.kind == RunKind::Added ? 0 : run.count;
    }
    EXPECT_EQ(newPos, diff.NewCount()) << where;
    EXPECT_EQ(oldPos, diff.OldCount()) << where;
    EXPECT_EQ(diff.Text(), rebuilt) << where;
}

// The runs are given as kind, first new line, first old line and count; a run of one side still
// states where the other side stands.
struct RunsCase {
    const char* name;
    Lines newLines;
    Lines oldLines;
    std::vector<DiffRun> runs;
};

constexpr RunKind kCommon = RunKind::Common;
constexpr RunKind kAdded = RunKind::Added;
constexpr RunKind kDeleted = RunKind::Deleted;

// The swapped lines have two shortest paths of two changes each; the expected runs fix the one
// that adds p first, not the one that deletes q first.
TEST(DiffRunsTest, RunsOfKnownPairsInTheOrderOfTheText) {
    const RunsCase cases[] = {
        {"both empty", {}, {}, {}},
        {"new side empty", {}, {"x", "y"}, {{kDeleted, 0, 0, 2}}},
        {"old side empty", {"x", "y"}, {}, {{kAdded, 0, 0, 2}}},
        {"identical", {"a", "b", "c"}, {"a", "b", "c"}, {{kCommon, 0, 0, 3}}},
        {"change at the start",
         {"n", "b", "c"},
         {"o", "b", "c"},
         {{kAdded, 0, 0, 1}, {kDeleted, 1, 0, 1}, {kCommon, 1, 1, 2}}},
        {"change at the end",
         {"a", "b", "n1", "n2"},
         {"a", "b", "o"},
         {{kCommon, 0, 0, 2}, {kAdded, 2, 2, 2}, {kDeleted, 4, 2, 1}}},
        {"added and deleted back to back",
         {"a", "b", "c"},
         {"a", "x", "c"},
         {{kCommon, 0, 0, 1}, {kAdded, 1, 1, 1}, {kDeleted, 2, 1, 1}, {kCommon, 2, 2, 1}}},
        {"nothing in common", {"1", "2"}, {"3", "4"}, {{kAdded, 0, 0, 2}, {kDeleted, 2, 0, 2}}},
        {"swapped lines",
         {"p", "q"},
         {"q", "p"},
         {{kAdded, 0, 0, 1}, {kCommon, 1, 0, 1}, {kDeleted, 2, 1, 1}}},
        {"added and deleted apart",
         {"a", "b", "c", "d"},
         {"a", "c", "d", "e"},
         {{kCommon, 0, 0, 1}, {kAdded, 1, 1, 1}, {kCommon, 2, 1, 2}, {kDeleted, 4, 3, 1}}},
    };
    for (const RunsCase& c : cases) {
        LineDiffStages diff;
        diff.SetLines(c.newLines, c.oldLines);
        diff.BuildText();
        const std::vector<DiffRun> runs = DiffRuns(diff.Path());
        EXPECT_EQ(runs, c.runs) << c.name;
        ExpectRunsMatchText(diff, runs, c.name);
    }
}

// The seed is fixed, so the pair number in a failure leads back to the same pair. The last 50
// pairs draw up to 399 old lines instead of 39.
TEST(DiffRunsTest, RunsOfRandomPairsMatchTheirText) {
    DiffTestData data(11);
    for (int n = 0; n < 200; ++n) {
        uint32_t alphabet = 2 + data.Below(10);
        Lines oldLines = data.Lines(data.Below(n < 150 ? 40 : 400), alphabet);
        Lines newLines = data.Edit(oldLines, 0.05 + 0.1 * data.Below(5), alphabet);
        LineDiffStages diff;
        diff.SetLines(newLines, oldLines);
        diff.BuildText();
        ExpectRunsMatchText(diff, DiffRuns(diff.Path()), "pair " + std::to_string(n));
    }
}

// Counting up in place must give the columns that formatting gives, across every
// growth of a number: within its five places, beyond them and at the largest.
TEST(DiffRunsTest, ColumnsCountedUpEqualColumnsFormatted) {
    // Ten steps take 95 past 100 and 99995 past five digits, each at the fifth step; the last
    // start ends exactly at 4294967295, the largest uint32_t, so no sum wraps.
    const uint32_t starts[] = {1, 7, 95, 9995, 99995, 999995, 4294967285u};
    for (RunKind kind : {kCommon, kAdded, kDeleted}) {
        for (uint32_t newStart : starts) {
            for (uint32_t oldStart : starts) {
                LineColumns counted = LineColumns::OfRun(kind, newStart, oldStart);
                // Each number outgrows its room at most once in ten lines.
                int formattedAgain = 0;
                for (uint32_t step = 1; step <= 10; ++step) {
                    const LineColumns formatted =
                        LineColumns::OfRun(kind, newStart + step, oldStart + step);
                    if (!counted.CountUp()) {
                        counted = formatted;
                        ++formattedAgain;
                    }
                    EXPECT_EQ(counted.View(), formatted.View())
                        << int(kind) << " " << newStart << " " << oldStart << " +" << step;
                }
                // A refused count is replaced by the formatted columns, so a CountUp that always
                // refused would pass the comparison above; this limit, one renewal for each of two
                // numbers, catches it.
                EXPECT_LE(formattedAgain, 2) << int(kind) << " " << newStart << " " << oldStart;
            }
        }
    }
}

} // namespace
