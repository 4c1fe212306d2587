/*
 * Pins the exact bytes of the rendered diff for small line lists given in memory, so ties, markers
 * and column widths all count. Most checks set the lines, build the text and compare it with a
 * literal or a string assembled row by row; the last renders one split buffer as a listing, with
 * no diff involved.
 */
#include "linediff/internal/LineDiffStages.h"
#include "linediff/internal/DiffText.h"

#include <gtest/gtest.h>

using namespace linediff;

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

std::string DiffText(const Lines& newLines, const Lines& oldLines) {
    LineDiffStages diff;
    diff.SetLines(newLines, oldLines);
    diff.BuildText();
    return diff.Text();
}

struct TextCase {
    const char* name;
    Lines newLines;
    Lines oldLines;
    // Starts with a line feed even when both sides are empty. A letter stands only on the first
    // row of a run: b for added, c for deleted, a for common rows after a change. It is put before
    // the row, not in place of a blank, so lettered rows are one character longer.
    std::string expected;
};

TEST(LineDiffTextTest, RendersTheKnownCasesExactly) {
    // In the swapped pair, keeping p or q costs two changes either way; the expected text fixes
    // the choice of q. Literals with a NUL need the s suffix, or they would end at that byte.
    const TextCase cases[] = {
        {"both empty", {}, {}, "\n"},
        {"new empty", {}, {"x", "y"}, "\nc <<<<<     1 | x\n <<<<<     2 | y\n"},
        {"old empty", {"x", "y"}, {}, "\nb     1 >>>>> | x\n     2 >>>>> | y\n"},
        {"identical",
         {"a", "b", "c"},
         {"a", "b", "c"},
         "\n     1     1 | a\n     2     2 | b\n     3     3 | c\n"},
        {"changed line: added before deleted",
         {"a", "b", "c"},
         {"a", "x", "c"},
         "\n     1     1 | a\nb     2 >>>>> | b\nc <<<<<     2 | x\na     3     3 | c\n"},
        {"nothing in common",
         {"1", "2"},
         {"3", "4"},
         "\nb     1 >>>>> | 1\n     2 >>>>> | 2\nc <<<<<     1 | 3\n <<<<<     2 | 4\n"},
        {"swapped lines",
         {"p", "q"},
         {"q", "p"},
         "\nb     1 >>>>> | p\na     2     1 | q\nc <<<<<     2 | p\n"},
        {"added and deleted apart",
         {"a", "b", "c", "d"},
         {"a", "c", "d", "e"},
         "\n     1     1 | a\nb     2 >>>>> | b\na     3     2 | c\n     4     3 | d\nc <<<<<     "
         "4 | e\n"},
        {"case, trailing blanks and tabs differ",
         {"A", "a ", "a\t"},
         {"a", "a", "a"},
         "\nb     1 >>>>> | A\n     2 >>>>> | a \n     3 >>>>> | a\t\nc <<<<<     1 | a\n"
         " <<<<<     2 | a\n <<<<<     3 | a\n"},
        {"NUL and 0x1A stay inside the line",
         {"x\0y"s, "\x1a"},
         {"x\0z"s, "\x1a"},
         "\nb     1 >>>>> | x\0y\nc <<<<<     1 | x\0z\na     2     2 | \x1a\n"s},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(DiffText(c.newLines, c.oldLines), c.expected) << c.name;
    }
}

// Five is the least width, so 99999 fills its column and 100000 pushes the rest of its row right.
TEST(LineDiffTextTest, NumbersOfSixDigitsWidenTheirColumn) {
    Lines lines(100000, "same");
    Lines newLines = lines;
    newLines.push_back("new");
    std::string text = DiffText(newLines, lines);
    EXPECT_NE(text.find("\n 99999 99999 | same\n 100000 100000 | same\nb 100001 >>>>> | new\n"),
              std::string::npos);
}

TEST(LineDiffTextTest, LongFileAgainstEmptyListsEveryLineOnce) {
    Lines lines;
    for (int i = 1; i <= 150; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    for (bool newSide : {true, false}) {
        LineDiffStages diff;
        diff.SetLines(newSide ? lines : Lines{}, newSide ? Lines{} : lines);
        // With one side empty there is a single path, one step per line, so the estimate must be
        // exact.
        EXPECT_EQ(diff.EstimateBand(), 150u);
        diff.BuildText();
        std::string expected = "\n";
        // All 150 rows form one run, so a single letter opens the text.
        expected += newSide ? "b" : "c";
        for (int i = 1; i <= 150; ++i) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer,
                          newSide ? " %5d >>>>> | line %d\n" : " <<<<< %5d | line %d\n", i, i);
            expected += buffer;
        }
        EXPECT_EQ(diff.Text(), expected) << newSide;
    }
}

// Unlike a diff, a listing has no leading line feed and no letters; dashes fill the other side's
// column, and an empty line still gets its number.
TEST(LineDiffTextTest, RendersTheListingsOfOneSide) {
    LineList lines;
    lines.Load("x\n\ny");
    EXPECT_EQ(RenderListingText(lines, true),
              "     1 ----- | x\n     2 ----- | \n     3 ----- | y\n");
    EXPECT_EQ(RenderListingText(lines, false),
              " -----     1 | x\n -----     2 | \n -----     3 | y\n");
}

} // namespace
