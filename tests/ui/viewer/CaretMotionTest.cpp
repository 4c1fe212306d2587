/*
 * Checks the functions that turn keys into caret moves and moves into positions, without any
 * widget. The tests share one static listing whose 15 columns of prefix come before each line's
 * text, so the first character of a line is at position 15. Positions count UTF-16 units, and an
 * empty row 4 follows the four lines, so the text ends at {4, 0}.
 */
#include "ui/viewer/CaretMotion.h"
#include "ui/viewer/DiffDocument.h"

#include <gtest/gtest.h>

using namespace viewer;

namespace {

// A listing: each line is 15 columns and the file's line. Line 1 holds a character
// outside the BMP (a surrogate pair) at columns 15 and 16.
const DiffDocument& Listing() {
    static const DiffDocument document(
        DiffDataOfLines(ViewMode::NewOnly, {"abcdef", "\xF0\x9D\x84\x9Ex", "", "0123456789"}, {}));
    return document;
}

} // namespace

TEST(CaretMotion, KeysMoveByCharacterLinePageAndToTheEnds) {
    // 15 columns of prefix, two units of the pair and the x make 18, the length at which a move
    // down with goal 20 stops.
    ASSERT_EQ(Listing().Text(1).size(), 18);
    struct Case {
        const char* name;
        TextPos from;
        CaretMove move;
        int goal;
        TextPos to;
    };
    const Case cases[] = {
        {"left", {0, 3}, CaretMove::Left, 0, {0, 2}},
        {"left at a line start goes to the end of the line before",
         {1, 0},
         CaretMove::Left,
         0,
         {0, 21}},
        {"left at the very start stays", {0, 0}, CaretMove::Left, 0, {0, 0}},
        {"left over a surrogate pair", {1, 17}, CaretMove::Left, 0, {1, 15}},
        {"right over a surrogate pair", {1, 15}, CaretMove::Right, 0, {1, 17}},
        {"right at a line end goes to the next line", {0, 21}, CaretMove::Right, 0, {1, 0}},
        {"right at the very end stays", {4, 0}, CaretMove::Right, 0, {4, 0}},
        {"down keeps to the goal column", {0, 3}, CaretMove::Down, 20, {1, 18}},
        {"down to a shorter line stops at its end", {1, 3}, CaretMove::Down, 20, {2, 15}},
        {"down again reaches the goal", {2, 15}, CaretMove::Down, 20, {3, 20}},
        {"up at the first line", {0, 5}, CaretMove::Up, 5, {0, 5}},
        {"page down stops at the last line", {3, 0}, CaretMove::PageDown, 2, {4, 0}},
        {"page up by the page", {3, 0}, CaretMove::PageUp, 16, {1, 16}},
        {"home", {3, 7}, CaretMove::LineStart, 0, {3, 0}},
        {"end", {3, 7}, CaretMove::LineEnd, 0, {3, 25}},
        {"ctrl+home", {3, 7}, CaretMove::TextStart, 0, {0, 0}},
        {"ctrl+end", {1, 7}, CaretMove::TextEnd, 0, {4, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovedCaret(Listing(), c.from, c.move, c.goal, 2), c.to) << c.name;
    }
}

TEST(CaretMotion, KeysAndTheirMoves) {
    EXPECT_EQ(CaretMoveOfKey(Qt::Key_Home, Qt::ControlModifier), CaretMove::TextStart);
    EXPECT_EQ(CaretMoveOfKey(Qt::Key_End, Qt::ShiftModifier), CaretMove::LineEnd);
    EXPECT_EQ(CaretMoveOfKey(Qt::Key_Down, Qt::NoModifier), CaretMove::Down);
    EXPECT_FALSE(CaretMoveOfKey(Qt::Key_Down, Qt::AltModifier)) << "Alt+Down is a jump";
    EXPECT_FALSE(CaretMoveOfKey(Qt::Key_A, Qt::NoModifier));
    EXPECT_TRUE(KeepsGoalColumn(CaretMove::PageDown));
    EXPECT_FALSE(KeepsGoalColumn(CaretMove::Right));
}

TEST(CaretMotion, ADoubleClickTakesTheWordAndPlacesAreClamped) {
    EXPECT_EQ(WordAt(Listing(), {0, 17}), (TextRange{{0, 15}, {0, 21}}));
    EXPECT_EQ(WordAt(Listing(), {0, 13}), (TextRange{{0, 13}, {0, 13}})) << "the bar: the caret";
    // Column 6 is a blank, so the word that ends there is taken, the 1 in column 5.
    EXPECT_EQ(WordAt(Listing(), {0, 6}), (TextRange{{0, 5}, {0, 6}})) << "the number before it";
    EXPECT_EQ(ClampedPos(Listing(), {9, 9}), (TextPos{4, 0}));
    EXPECT_EQ(ClampedPos(Listing(), {2, 40}), (TextPos{2, 15}));
    EXPECT_EQ(WholeText(Listing()), (TextRange{{0, 0}, {4, 0}}));
}
