/*
 * Drives the viewer window to check how the words that differ inside changed lines are marked,
 * painted and scrolled into sight. Each test opens a pair of texts through the fixture and then
 * works on the edit: it reads the marks or the selection, grabs the viewport's pixels, or sends
 * keys and clicks. Columns are counted over the whole displayed row, so in the one-column view a
 * line's own text starts at column 15, after the numbers and the bar. Events are processed after a
 * resize or a change of view, before positions are read again.
 */
#include "res/ResourceIds.h"
#include "tests/ui/viewer/ViewerFixture.h"
#include "ui/common/DialogBuilder.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The colours behind and on a run of columns of a line: whether the background is the
// colour everywhere in the cells' top rows, and whether any pixel of the text is white.
struct Cells {
    // Starts true because each pixel is ANDed into it; an empty run of columns therefore counts as
    // matching.
    bool background = true;
    bool whiteText = false;
};

// Only the x of the two points counts, with last excluded; the rows come from line. The background
// is compared in the topmost pixel row alone, while white is looked for through the full height of
// the line.
Cells CellsOf(CDiffEdit& edit, int line, const QColor& colour, const QPoint& first,
              const QPoint& last) {
    const QImage image = edit.viewport()->grab().toImage();
    Cells cells;
    const int top = (line - edit.FirstVisibleLine()) * edit.LineHeight();
    for (int x = first.x(); x < last.x(); ++x) {
        cells.background = cells.background && image.pixelColor(x, top) == colour;
        for (int y = top; y < top + edit.LineHeight(); ++y) {
            cells.whiteText = cells.whiteText || image.pixelColor(x, y) == QColor(Qt::white);
        }
    }
    return cells;
}

} // namespace

TEST_F(ViewerTest, TheWordsThatDifferAreMarkedInEitherView) {
    OpenPair("/licence", "freedom of use, not price\nsame\n", "freedom, not price\nsame\n");
    ASSERT_EQ(Lines()[0], "     1 >>>>> | freedom of use, not price");
    ASSERT_EQ(Lines()[1], " <<<<<     1 | freedom, not price");
    // The text starts at 15 and "freedom" takes seven columns, so " of use" covers 22 up to, not
    // including, 29.
    EXPECT_EQ(Edit().LineMarks(0), (std::vector<viewer::MarkSpan>{{22, 29}})) << "\" of use\"";
    EXPECT_TRUE(Edit().LineMarks(1).empty()) << "nothing of the old line is missing";
    EXPECT_TRUE(Edit().LineMarks(2).empty()) << "a common line";

    OpenPair("/f", "the quick brown fox\n", "the quick red fox\n");
    // "the quick " is ten characters, so "brown" starts at 25 and ends before 30. Stopping two
    // pixels short keeps the next cell's background out of the comparison.
    const Cells brown = CellsOf(Edit(), 0, CDiffEdit::kAddedWordBackground, PointAt(0, 25),
                                PointAt(0, 30) - QPoint(2, 0));
    EXPECT_TRUE(brown.background) << "orange behind the new word";
    EXPECT_FALSE(brown.whiteText);
    const Cells quick = CellsOf(Edit(), 0, CDiffEdit::kAddedBackground, PointAt(0, 19),
                                PointAt(0, 24) - QPoint(2, 0));
    EXPECT_TRUE(quick.background) << "yellow behind the common words";
    const Cells red = CellsOf(Edit(), 1, CDiffEdit::kDeletedWordBackground, PointAt(1, 25),
                              PointAt(1, 28) - QPoint(2, 0));
    EXPECT_TRUE(red.background) << "dark red behind the old word";
    EXPECT_TRUE(red.whiteText) << "in white";

    m_dlg->SetSideBySide(true);
    QApplication::processEvents();
    // In two panes the text starts at column 9 instead of 15, so the same words move from 25 to
    // 19.
    EXPECT_EQ(Edit().LineMarks(0), (std::vector<viewer::MarkSpan>{{19, 24}}));
    EXPECT_EQ(OldEdit().LineMarks(0), (std::vector<viewer::MarkSpan>{{19, 22}}));
    EXPECT_TRUE(CellsOf(OldEdit(), 0, CDiffEdit::kDeletedWordBackground, PointAt(OldEdit(), 0, 19),
                        PointAt(OldEdit(), 0, 22) - QPoint(2, 0))
                    .background);
}

TEST_F(ViewerTest, ALineWithoutPartnerOrTooLongStaysAsItIs) {
    // The two long lines differ in their last character alone, so it is their length, not a lack
    // of common words, that leaves them unmarked.
    const std::string longLine(70 * 1024, 'x');
    OpenPair("/f", "completely new words here\n" + longLine + "a\n",
             "nothing alike at all\n" + longLine + "b\n");
    // Rows 0 and 1 are the new lines, 2 and 3 the old ones.
    for (int line = 0; line < 4; ++line) {
        EXPECT_TRUE(Edit().LineMarks(line).empty()) << "line " << line;
    }
}

TEST_F(ViewerTest, AJumpOrAHitPutsItsLineAThirdDownAndItsChangeInSight) {
    std::string newText, oldText;
    for (int i = 0; i < 400; ++i) {
        newText += "line " + std::to_string(i) + "\n";
        oldText += "line " + std::to_string(i) + "\n";
    }
    const std::string head(300, '-');
    newText += head + " new tail\n";
    oldText += head + " old tail\n";
    for (int i = 0; i < 400; ++i) {
        newText += "more " + std::to_string(i) + "\n";
        oldText += "more " + std::to_string(i) + "\n";
    }
    OpenPair("/f", newText, oldText);
    m_dlg->resize(500, 400);
    QApplication::processEvents();
    const int rows = Edit().viewport()->height() / Edit().LineHeight();
    QTest::mouseClick(ui::control<QPushButton>(*m_dlg, res::ID_NEXT_CHANGE), Qt::LeftButton);
    ASSERT_EQ(Edit().GetSel(), viewer::LineHead(Edit().Document(), 400));
    EXPECT_EQ(Edit().FirstVisibleLine(), 400 - rows / 3);
    // The first changed characters, at column 316, are in sight, and so is the view moved.
    const QScrollBar* across = Edit().horizontalScrollBar();
    EXPECT_GT(across->value(), 0);
    const QPoint mark = PointAt(400, 316);
    EXPECT_GT(mark.x(), 0);
    EXPECT_LT(mark.x(), Edit().viewport()->width());

    auto* search = ui::control<QLineEdit>(*m_dlg, res::IDC_SEARCH_TEXT);
    search->setText("line 100");
    QTest::mouseClick(ui::control<QPushButton>(*m_dlg, res::IDC_SEARCH), Qt::LeftButton);
    ASSERT_EQ(Edit().GetSel().start.line, 100);
    EXPECT_EQ(Edit().FirstVisibleLine(), 100 - rows / 3);
    EXPECT_EQ(across->value(), 0) << "the hit is at the line's start";
}

TEST_F(ViewerTest, MemoryRunningOutInThePaintOrACommandIsSaidNotFatal) {
    OpenPair("/f", "a\nnew line\n", "a\nold line\n");
    viewer::DiffDocument failing = Edit().Document();
    bool fail = true;
    // The flag is captured by reference, so clearing it below also cures the document the edit
    // already holds.
    failing.SetLineDecoding([&fail](const viewer::SideDecoder& decoder, std::string_view bytes) {
        if (fail) {
            throw std::bad_alloc();
        }
        return decoder.Decode(bytes);
    });
    Edit().SetDocument(failing, nullptr);
    Edit().viewport()->grab();
    // The second paint fails as well, yet must not add a second message.
    Edit().viewport()->grab();
    EXPECT_TRUE(Messages().empty()) << "said after the paint, not inside it";
    QApplication::processEvents();
    EXPECT_EQ(Messages(), std::vector<QString>{"メモリが足りないため、続けられませんでした"})
        << "once, however often it is painted";
    EXPECT_EQ(m_interaction.Messages().back().icon, ui::MessageIcon::Warning);
    EXPECT_TRUE(m_dlg->isVisible());

    // Setting the document anew allows one more report, so the expected total becomes two: the
    // earlier message and one for the key and the menu command together.
    Edit().SetDocument(failing, nullptr);
    QTest::keyClick(&Edit(), Qt::Key_End);
    // The answer is laid ready before the right click, which opens the menu.
    m_interaction.AnswerMenu("次を検索");
    QTest::mouseClick(Edit().viewport(), Qt::RightButton, {}, PointAt(0, 2));
    QApplication::processEvents();
    EXPECT_EQ(Messages().size(), 2u) << "the key and the jump ended, the window lives";
    // Column 20 lies past the numbers, inside the text, so placing the caret there needs the line
    // decoded.
    QTest::mouseClick(Edit().viewport(), Qt::LeftButton, {}, PointAt(1, 20));
    QTest::mouseDClick(Edit().viewport(), Qt::LeftButton, {}, PointAt(1, 20));
    EXPECT_EQ(Messages().size(), 2u) << "a click that needs the text ends, said once";
    fail = false;
    // From the top, the next change is the new line in row 1; reaching it shows that commands work
    // again once memory is back.
    QTest::keyClick(&Edit(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&Edit(), Qt::Key_F8);
    EXPECT_EQ(Edit().GetSel(), viewer::LineHead(Edit().Document(), 1));
}

TEST_F(ViewerTest, ALargeBlockIsPairedLineByLineWherePainted) {
    // 120 changed lines against 121: past the pairing's cells, line i goes with line i,
    // although new line i has more words of old line i - 1.
    std::string newText = "same\n", oldText = "same\n";
    for (int i = 0; i < 120; ++i) {
        newText += "entry " + std::to_string(i) + " holds red\n";
        oldText += "entry " + std::to_string(i + 1) + " holds blue\n";
    }
    oldText += "one more\n";
    OpenPair("/f", newText + "end\n", oldText + "end\n");
    ASSERT_EQ(Lines()[101], "   102 >>>>> | entry 100 holds red");
    // The common line is row 0 and the 120 new lines are rows 1 to 120, so the old lines start at
    // 121.
    const int firstOld = 1 + 120;
    ASSERT_EQ(Lines()[firstOld + 100], " <<<<<   102 | entry 101 holds blue");
    // The number at 21 is marked because "entry 100" is paired with "entry 101". Paired with the
    // old "entry 100" one line earlier, only the colour at 31 would differ.
    EXPECT_EQ(Edit().LineMarks(101), (std::vector<viewer::MarkSpan>{{21, 24}, {31, 34}}));
    EXPECT_EQ(Edit().LineMarks(firstOld + 100),
              (std::vector<viewer::MarkSpan>{{21, 24}, {31, 35}}));
    EXPECT_TRUE(Edit().LineMarks(firstOld + 120).empty()) << "the extra old line has none";
}
