/*
 * Checks the viewer's rules on documents built from lists of lines, without opening a window.
 * DiffDataOfLines turns new and old lines into diff data, DiffDocument lays that out as numbered
 * text, and the functions for jumping, copying and searching take the document with a line or a
 * TextRange. Many tables share the document of Document(), so their line numbers refer to the list
 * above it. File text begins at column 15 there, which is why that column recurs in the expected
 * ranges.
 */
#include "ui/viewer/ViewerRules.h"
#include "ui/viewer/DiffDocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace viewer;

namespace {

// One document for every table, lines counted from 0:
//   0 common a | 1 added b | 2 deleted q | 3, 4 common c d | 5, 6 added x1 x2 |
//   7, 8 common e f | 9 added y | 10 common g | 11 deleted z | 12 common "" |
//   13 common haaa | 14 the empty last line
const DiffDocument& Document() {
    // Built on the first call and shared by the tests as const. The new lines come first and the
    // old ones second; swapping them would turn added lines into deleted ones.
    static const DiffDocument document(DiffDataOfLines(
        ViewMode::Difference, {"a", "b", "c", "d", "x1", "x2", "e", "f", "y", "g", "", "haaa"},
        {"a", "q", "c", "d", "e", "f", "g", "z", "", "haaa"}));
    return document;
}

// The end column is excluded: Range(5, 15, 16) covers just the "x" of "x1".
TextRange Range(int line, int from, int to) {
    return {{line, from}, {line, to}};
}

TextRange Caret(int line, int column = 0) {
    return Range(line, column, column);
}

std::string Bytes(const QString& text) {
    return text.toStdString();
}

} // namespace

// The left column numbers the new file and the right one the old file, and a marker stands where a
// side lacks the line. Each head takes 6 + 6 characters for the columns and 3 for " | ", 15 in
// all. The 15 lines are 8 common, 4 added, 2 deleted and the empty last one.
TEST(ViewerRules, TheDocumentIsTheEngineTextWithoutItsMarkers) {
    const DiffDocument& document = Document();
    ASSERT_EQ(document.LineCount(), 15);
    EXPECT_EQ(Bytes(document.Text(0)), "     1     1 | a");
    EXPECT_EQ(Bytes(document.Text(1)), "     2 >>>>> | b");
    EXPECT_EQ(Bytes(document.Text(2)), " <<<<<     2 | q");
    // An empty line of the file still has its head, whereas the document's last line has no text
    // at all.
    EXPECT_EQ(Bytes(document.Text(12)), "    11     9 | ");
    EXPECT_EQ(Bytes(document.Text(14)), "");
}

TEST(ViewerRules, JumpsLandOnTheFirstLineOfTheNextRunAndTheLastOfThePrevious) {
    struct Case {
        int from;
        std::optional<int> next;
        std::optional<int> previous;
    };
    const Case cases[] = {
        {0, 1, std::nullopt}, // line 0: nothing before
        {1, 2, std::nullopt}, // an added run followed directly by a deleted one
        {2, 5, 1},
        {3, 5, 2},
        {5, 9, 2}, // the rest of its own run is passed over
        {6, 9, 2},
        {8, 9, 6}, // below a run: its last line
        {9, 11, 6},
        {11, std::nullopt, 9},
        {13, std::nullopt, 11},
        {14, std::nullopt, 11}, // the last line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextChangeLine(Document(), c.from), c.next) << "from " << c.from;
        EXPECT_EQ(PrevChangeLine(Document(), c.from), c.previous) << "from " << c.from;
    }
    // The head ends at column 13, after two columns of six and a space, and so leaves out the bar.
    EXPECT_EQ(LineHead(Document(), 5), (TextRange{{5, 0}, {5, 13}}));
}

// Numbers wider than their five columns widen the head that a jump selects with them.
TEST(ViewerRules, AJumpSelectsTheWholeHeadOfLinesOfMoreDigits) {
    // The added line has index 999999 and number 1000000, since lines count from 0 and numbers
    // from 1.
    std::vector<std::string> oldLines(999999, "x");
    std::vector<std::string> newLines = oldLines;
    newLines.push_back("added");
    const DiffDocument document(DiffDataOfLines(ViewMode::Difference, newLines, oldLines));
    ASSERT_EQ(NextChangeLine(document, 0), 999999);
    // The width belongs to the line, not to the document: number 99999 keeps a head of 13
    // characters while 100000 on both sides needs 15. The marker stays five characters wide beside
    // a number of seven.
    const std::pair<int, const char*> heads[] = {
        {99998, " 99999 99999 "}, {99999, " 100000 100000 "}, {999999, " 1000000 >>>>> "}};
    for (const auto& [line, head] : heads) {
        const TextRange selected = LineHead(document, line);
        EXPECT_EQ(selected.start, (TextPos{line, 0}));
        EXPECT_EQ(Bytes(document.Text(line).left(selected.end.column)), head) << line;
    }
}

namespace {

// Each line as its kind's letter (Common, Added, Deleted, Listing, Filler) and its text.
std::vector<std::string> Shown(const DiffDocument& document) {
    std::vector<std::string> lines;
    for (int line = 0; line < document.LineCount(); ++line) {
        // The letter is picked by the numeric value of the kind, so the order of "CADLF" must
        // follow the order of the enumerators.
        lines.push_back(std::string(1, "CADLF"[static_cast<int>(document.Kind(line))]) +
                        Bytes(document.Text(line)));
    }
    return lines;
}

} // namespace

TEST(ViewerRules, PanesFaceTheBlocksOfChangesWithFillersBelowTheShorterSide) {
    // Both panes are laid out from the same data, which they share.
    const auto data = std::shared_ptr<const DiffData>(DiffDataOfLines(
        ViewMode::Difference, {"a", "b", "c", "d", "x1", "x2", "e", "f", "y", "g", "", "haaa"},
        {"a", "q", "c", "d", "e", "f", "g", "z", "", "haaa"}));
    const DiffDocument newPane(data, DocumentLayout::NewPane);
    const DiffDocument oldPane(data, DocumentLayout::OldPane);
    // The added "b" and the deleted "q" share row 1, where the single text gives them two lines.
    // Rows 4 and 5 hold x1 and x2 against two fillers, and row 10 is a filler against "z". Both
    // panes therefore have 14 rows, and equal row numbers face each other. A filler has neither
    // number nor bar.
    EXPECT_EQ(Shown(newPane),
              (std::vector<std::string>{"C     1 | a", "A     2 | b", "C     3 | c", "C     4 | d",
                                        "A     5 | x1", "A     6 | x2", "C     7 | e",
                                        "C     8 | f", "A     9 | y", "C    10 | g", "F",
                                        "C    11 | ", "C    12 | haaa", "L"}));
    EXPECT_EQ(Shown(oldPane),
              (std::vector<std::string>{"C     1 | a", "D     2 | q", "C     3 | c", "C     4 | d",
                                        "F", "F", "C     5 | e", "C     6 | f", "F", "C     7 | g",
                                        "D     8 | z", "C     9 | ", "C    10 | haaa", "L"}));

    // Three added lines against one deleted make a block of three rows: "o1" faces "n1" and two
    // fillers follow. With "a", "b" and the empty last line that makes 6 rows in either pane.
    const auto unequal = std::shared_ptr<const DiffData>(
        DiffDataOfLines(ViewMode::Difference, {"a", "n1", "n2", "n3", "b"}, {"a", "o1", "b"}));
    EXPECT_EQ(
        Shown(DiffDocument(unequal, DocumentLayout::OldPane)),
        (std::vector<std::string>{"C     1 | a", "D     2 | o1", "F", "F", "C     3 | b", "L"}));
    EXPECT_EQ(DiffDocument(unequal, DocumentLayout::NewPane).LineCount(), 6);

    const auto listing =
        std::shared_ptr<const DiffData>(DiffDataOfLines(ViewMode::OldOnly, {}, {"x"}));
    EXPECT_EQ(Shown(DiffDocument(listing, DocumentLayout::NewPane)),
              (std::vector<std::string>{"L -----     1 | x", "L"}))
        << "a listing has one column whatever is asked";
}

TEST(ViewerRules, InAPaneABlockOfChangesIsOneJump) {
    const auto data = std::shared_ptr<const DiffData>(DiffDataOfLines(
        ViewMode::Difference, {"a", "b", "c", "d", "x1", "x2", "e", "f", "y", "g", "", "haaa"},
        {"a", "q", "c", "d", "e", "f", "g", "z", "", "haaa"}));
    for (const DocumentLayout layout : {DocumentLayout::NewPane, DocumentLayout::OldPane}) {
        const DiffDocument pane(data, layout);
        // The blocks are rows 1, 4 to 5, 8 and 10. Both panes must give the same jumps, even where
        // a pane shows only fillers, as the new one does on row 10; otherwise the two sides would
        // land on different rows.
        const std::pair<int, std::optional<int>> next[] = {{0, 1}, {1, 4},  {4, 8},
                                                           {5, 8}, {8, 10}, {10, std::nullopt}};
        for (const auto& [from, to] : next) {
            EXPECT_EQ(NextChangeLine(pane, from), to) << "from " << from;
        }
        // Going back lands on the last row of a block, so row 8 leads to 5 and not to 4.
        const std::pair<int, std::optional<int>> previous[] = {
            {13, 10}, {10, 8}, {8, 5}, {4, 1}, {1, std::nullopt}};
        for (const auto& [from, to] : previous) {
            EXPECT_EQ(PrevChangeLine(pane, from), to) << "from " << from;
        }
    }
    // One column of six, a space and the bar make 8, so here the bar is inside the head, unlike in
    // the single text.
    EXPECT_EQ(LineHead(DiffDocument(data, DocumentLayout::NewPane), 4), (TextRange{{4, 0}, {4, 8}}))
        << "the number column and its bar";
}

TEST(ViewerRules, AListingHasNoChangeToJumpTo) {
    const DiffDocument listing(DiffDataOfLines(ViewMode::NewOnly, {"a", "b"}, {}));
    ASSERT_EQ(Bytes(listing.Text(1)), "     2 ----- | b");
    // The loop includes the empty last line, from which a search backwards passes the whole
    // listing.
    for (int line = 0; line < listing.LineCount(); ++line) {
        EXPECT_FALSE(NextChangeLine(listing, line));
        EXPECT_FALSE(PrevChangeLine(listing, line));
    }
}

TEST(ViewerRules, LineCopyTakesEveryTouchedLineWithoutItsFirst15Characters) {
    const std::pair<TextRange, const char*> cases[] = {
        {{{3, 7}, {6, 0}}, "c\nd\nx1\n"}, // ends at the very start of line 6
        {{{3, 7}, {6, 1}}, "c\nd\nx1\nx2\n"},
        {Range(13, 3, 5), "haaa\n"},      // the whole line, whatever part is selected
        {{{12, 0}, {13, 2}}, "\nhaaa\n"}, // an empty file line is an empty line
        {{{13, 0}, {14, 0}}, "haaa\n"},
        {{{0, 0}, {14, 0}}, "a\nb\nq\nc\nd\nx1\nx2\ne\nf\ny\ng\nz\n\nhaaa\n"},
        {Caret(14), ""}, // the empty last line gives nothing
    };
    for (const auto& [selection, copied] : cases) {
        EXPECT_EQ(Bytes(CopiedLines(Document(), selection)), copied)
            << selection.start.line << ":" << selection.start.column << "-" << selection.end.line
            << ":" << selection.end.column;
    }
}

TEST(ViewerRules, RegionCopyTakesTheSelectionAsItIs) {
    EXPECT_EQ(Bytes(SelectedText(Document(), Range(0, 13, 16))), "| a");
    EXPECT_EQ(Bytes(SelectedText(Document(), {{12, 15}, {13, 16}})), "\n    12    10 | h");
    EXPECT_EQ(Bytes(SelectedText(Document(), {{13, 15}, {14, 0}})), "haaa\n");
    EXPECT_EQ(Bytes(SelectedText(Document(), Caret(3, 4))), "");
}

TEST(ViewerRules, SearchFindsAfterTheSelectionStartThenFromTheTop) {
    struct Case {
        const char* text;
        TextRange selection;
        bool forward;
        std::optional<TextRange> found;
    };
    // A forward search wants a hit that begins after the start of the selection, not after its
    // end. In "haaa" the hit at columns 16 to 18 is therefore followed by the one at 17 to 19.
    // Backwards the hit must begin before that start, and either way the search wraps round once.
    // Heads are searched as well: ">>>>> | x" is found from column 7. An empty text finds nothing.
    const Case cases[] = {
        {"x", Caret(0), true, Range(5, 15, 16)},
        {"x", Range(5, 15, 16), true, Range(6, 15, 16)},
        {"x", Range(6, 15, 16), true, Range(5, 15, 16)},    // the second range, from the top
        {"x1", Range(5, 15, 17), true, Range(5, 15, 17)},   // the only one is found again
        {"aa", Range(13, 16, 18), true, Range(13, 17, 19)}, // overlapping the hit
        {">>>>> | x", Caret(0), true, Range(5, 7, 16)},
        {"h", Caret(0), true, Range(13, 15, 16)},
        {"H", Caret(0), true, std::nullopt}, // letter case counts
        {"nowhere", Caret(7), true, std::nullopt},
        {"", Caret(7), true, std::nullopt},
        {"x", Caret(9), false, Range(6, 15, 16)},
        {"x", Range(6, 15, 16), false, Range(5, 15, 16)},
        {"x", Range(5, 15, 16), false, Range(6, 15, 16)}, // from the bottom
        {"aa", Range(13, 17, 19), false, Range(13, 16, 18)},
        {"H", Caret(14), false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindText(Document(), QString::fromLatin1(c.text), c.selection, c.forward),
                  c.found)
            << c.text << (c.forward ? " forward from " : " backward from ")
            << c.selection.start.line << ":" << c.selection.start.column;
    }
}

TEST(ViewerRules, SixDigitLineNumbersShiftTheColumnsAndTheCopyDropsThemAll) {
    std::vector<std::string> oldLines;
    for (int i = 1; i <= 100000; ++i) {
        oldLines.push_back("l" + std::to_string(i));
    }
    std::vector<std::string> newLines = oldLines;
    newLines.push_back("added");
    const DiffDocument document(DiffDataOfLines(ViewMode::Difference, newLines, oldLines));
    // 100000 common lines, the added one and the empty last line.
    ASSERT_EQ(document.LineCount(), 100002);
    EXPECT_EQ(Bytes(document.Text(99999)), " 100000 100000 | l100000");
    EXPECT_EQ(Bytes(document.Text(100000)), " 100001 >>>>> | added");
    EXPECT_EQ(NextChangeLine(document, 0), 100000);
    EXPECT_EQ(PrevChangeLine(document, 100001), 100000);
    // The copied lines have heads of different width: 15 characters for number 99999 and 17 for
    // 100000. Cutting a fixed 15 would leave "| " before "l100000".
    EXPECT_EQ(Bytes(CopiedLines(document, {{99998, 0}, {100000, 3}})), "l99999\nl100000\nadded\n");
    const DiffDocument listing(DiffDataOfLines(ViewMode::OldOnly, {}, oldLines));
    EXPECT_EQ(Bytes(CopiedLines(listing, {{99998, 0}, {100000, 0}})), "l99999\nl100000\n");
}

TEST(ViewerRules, ControlBytesShowAsTheirPicturesAndAreCopiedAsThemselves) {
    // The length 3 is needed because the string would otherwise end at the zero byte.
    const DiffDocument listing(
        DiffDataOfLines(ViewMode::OldOnly, {}, {std::string("a\0b", 3), "c\rd\te", "\x7f"}));
    EXPECT_EQ(listing.Text(0), QString::fromUtf8(" -----     1 | a\u2400b"));
    // The tab is shown as it is, while the carriage return gets a picture.
    EXPECT_EQ(listing.Text(1), QString::fromUtf8(" -----     2 | c\u240Dd\te"));
    EXPECT_EQ(listing.Text(2), QString::fromUtf8(" -----     3 | \u2421"));
    const TextRange all{{0, 0}, {3, 0}};
    // The 12 bytes are 4 + 6 + 2 for the three lines with their breaks; the length is given
    // because of the zero byte.
    EXPECT_EQ(CopiedLines(listing, all), QString::fromUtf8("a\0b\nc\rd\te\n\x7f\n", 12));
    // Each picture stands for one byte, so the columns of a selection still fit the bytes that are
    // copied.
    EXPECT_EQ(SelectedText(listing, {{1, 15}, {1, 18}}), QString::fromUtf8("c\rd"));
}
