/*
 * Drives the viewer window with the two files side by side, Edit() holding the new file and
 * OldEdit() the old one. A line without a partner faces a filler row, so both panes have equally
 * many rows and a row number means the same place in each. Scrolling one pane moves the other,
 * while jumps, searches and copies work on the pane with the focus. The chosen view is written to
 * the settings and so carries over to the next window opened.
 */
#include "platform/IniFile.h"
#include "res/ResourceIds.h"
#include "tests/ui/viewer/ViewerFixture.h"
#include "ui/common/DialogBuilder.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Aligned, the samples differ at row 1 (b for q), rows 4 and 5 (x1 and x2 added), row 8 (y added)
// and row 10 (z deleted). The rows, jumps and copies expected below rest on this.
const char* const kNewSample = "a\nb\nc\nd\nx1\nx2\ne\nf\ny\ng\n\nhaaa\n";
const char* const kOldSample = "a\nq\nc\nd\ne\nf\ng\nz\n\nhaaa\n";

std::vector<std::string> LinesOf(const CDiffEdit& edit) {
    std::vector<std::string> lines;
    // The count includes the empty row after the final line feed, hence the empty string that ends
    // the expected lists.
    for (int line = 0; line < edit.GetLineCount(); ++line) {
        lines.push_back(edit.GetLine(line).toStdString());
    }
    return lines;
}

// Reads one pixel near the right edge at half the line's height, beyond the short texts used here.
// The row is counted from the top of the viewport without the scroll position, so the pane must
// stand at its first line.
QColor Background(const CDiffEdit& edit, int line) {
    const QImage image = const_cast<CDiffEdit&>(edit).viewport()->grab().toImage();
    return image.pixelColor(image.width() - 3, line * edit.LineHeight() + edit.LineHeight() / 2);
}

} // namespace

TEST_F(ViewerTest, TheButtonShowsTheFilesInTwoColumnsAndIsKept) {
    OpenPair("/f", kNewSample, kOldSample);
    auto* button = ui::control<QPushButton>(*m_dlg, res::IDC_SIDE_BY_SIDE);
    EXPECT_EQ(button->text(), "並べて表示");
    EXPECT_FALSE(OldEdit().isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(m_dlg->SideBySide());
    EXPECT_EQ(button->text(), "1列表示");
    ASSERT_TRUE(OldEdit().isVisible());
    // Row 10 is a filler and has no number at all, while row 11 is an empty line of the file and
    // keeps its number 11.
    EXPECT_EQ(LinesOf(Edit()),
              (std::vector<std::string>{"     1 | a", "     2 | b", "     3 | c", "     4 | d",
                                        "     5 | x1", "     6 | x2", "     7 | e", "     8 | f",
                                        "     9 | y", "    10 | g", "", "    11 | ",
                                        "    12 | haaa", ""}));
    EXPECT_EQ(LinesOf(OldEdit()),
              (std::vector<std::string>{"     1 | a", "     2 | q", "     3 | c", "     4 | d", "",
                                        "", "     5 | e", "     6 | f", "", "     7 | g",
                                        "     8 | z", "     9 | ", "    10 | haaa", ""}));
    // Side by side, the new file on the left, one vertical scroll bar at the right.
    EXPECT_LT(Edit().geometry().right(), OldEdit().geometry().left());
    EXPECT_EQ(Edit().geometry().top(), OldEdit().geometry().top());
    EXPECT_EQ(Edit().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(OldEdit().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QColor grey = CDiffEdit::kFillerBackground;
    EXPECT_EQ(Background(Edit(), 10), grey) << "a deleted run faces a filler on the new side";
    EXPECT_EQ(Background(OldEdit(), 4), grey) << "an added run faces fillers on the old side";
    EXPECT_EQ(Background(OldEdit(), 5), grey);
    EXPECT_EQ(Background(Edit(), 4), CDiffEdit::kAddedBackground);
    EXPECT_EQ(Background(OldEdit(), 1), CDiffEdit::kDeletedBackground);
    EXPECT_EQ(Background(OldEdit(), 0), CDiffEdit::kBackground);
    // Read while the window is still open: the click itself has stored the choice, not the
    // closing.
    EXPECT_EQ(
        platform::GetProfileString(m_temp / "settings/dirsift.ini", "dirsift-viewer", "SideBySide"),
        "1");

    OpenPair("/f", kNewSample, kOldSample);
    EXPECT_TRUE(m_dlg->SideBySide()) << "the next viewer opens as the last one was left";
    EXPECT_TRUE(OldEdit().isVisible());
    QTest::mouseClick(ui::control<QPushButton>(*m_dlg, res::IDC_SIDE_BY_SIDE), Qt::LeftButton);
    EXPECT_FALSE(OldEdit().isVisible());
    EXPECT_EQ(Lines().front(), "     1     1 | a");
    OpenPair("/f", kNewSample, kOldSample);
    EXPECT_FALSE(m_dlg->SideBySide());

    // The two-column choice is on when the listing opens, so it is the listing, not the setting,
    // that disables the button.
    makeFile(m_temp / "new/only", "n\n");
    m_dlg->SetSideBySide(true);
    Open(m_temp / "new", "", "/only");
    EXPECT_FALSE(ui::control<QPushButton>(*m_dlg, res::IDC_SIDE_BY_SIDE)->isEnabled())
        << "a listing has one column";
}

TEST_F(ViewerTest, OneScrollBarMovesBothPanes) {
    std::string newText, oldText;
    for (int i = 0; i < 300; ++i) {
        newText += "line " + std::to_string(i) + std::string(i == 3 ? 200 : 0, '-') + "\n";
        oldText += (i % 50 == 7 ? "changed " : "line ") + std::to_string(i) + "\n";
    }
    OpenPair("/f", newText, oldText);
    m_dlg->resize(800, 400);
    m_dlg->SetSideBySide(true);
    QApplication::processEvents();
    OldEdit().verticalScrollBar()->setValue(120);
    EXPECT_EQ(Edit().FirstVisibleLine(), 120);
    Edit().horizontalScrollBar()->setValue(5);
    EXPECT_EQ(OldEdit().horizontalScrollBar()->value(), 5) << "across too";
    Edit().setFocus();
    QTest::keyClick(&Edit(), Qt::Key_PageDown);
    EXPECT_EQ(OldEdit().FirstVisibleLine(), Edit().FirstVisibleLine());

    // Back in one column the same line is first in sight, the caret on its file's line.
    const auto fileText = [](const QString& line) {
        // Cuts off the numbers before the bar, since their width depends on the view and the same
        // line would otherwise compare unequal.
        return line.mid(line.indexOf(u'|')).toStdString();
    };
    // Texts are noted, not row numbers, because the switch shifts the rows: row 120 has four
    // changed lines above it, 3, 7, 57 and 107, and becomes row 124 in one column.
    const std::string first = fileText(Edit().GetLine(Edit().FirstVisibleLine()));
    const std::string caret = fileText(Edit().GetLine(Edit().GetSel().start.line));
    m_dlg->SetSideBySide(false);
    EXPECT_EQ(fileText(Edit().GetLine(Edit().FirstVisibleLine())), first);
    EXPECT_EQ(fileText(Edit().GetLine(Edit().GetSel().start.line)), caret);
}

TEST_F(ViewerTest, JumpsSearchAndCopiesWorkInThePaneWithTheFocus) {
    OpenPair("/f", kNewSample, kOldSample);
    // The keyboard focus decides which pane the commands work on, so the window has to be active
    // before the clicks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    m_dlg->SetSideBySide(true);
    QApplication::processEvents();
    auto* next = ui::control<QPushButton>(*m_dlg, res::ID_NEXT_CHANGE);
    QTest::mouseClick(OldEdit().viewport(), Qt::LeftButton, {}, PointAt(OldEdit(), 0, 2));
    EXPECT_EQ(m_dlg->ActiveEdit(), &OldEdit());
    // Rows 4 and 8 are fillers in the old pane, as only the new file has lines there, yet the
    // jumps stop at them too.
    for (const int line : {1, 4, 8, 10}) {
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(OldEdit().GetSel(), viewer::LineHead(OldEdit().Document(), line));
        EXPECT_EQ(m_dlg->focusWidget(), &OldEdit()) << "the focus goes back to the pane";
    }
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(Messages(), std::vector<QString>{"次はありません"});
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{})) << "the other pane's selection stays";

    auto* search = ui::control<QLineEdit>(*m_dlg, res::IDC_SEARCH_TEXT);
    search->setText("q");
    QTest::mouseClick(ui::control<QPushButton>(*m_dlg, res::IDC_SEARCH), Qt::LeftButton);
    // The last jump left the caret at row 10, so the search goes round to reach row 1. Column 9 is
    // the first after the prefix.
    EXPECT_EQ(OldEdit().GetSel(), (viewer::TextRange{{1, 9}, {1, 10}})) << "the old file has it";
    // The click gives the new pane the focus, so the same word is now looked for in the new file.
    QTest::mouseClick(Edit().viewport(), Qt::LeftButton, {}, PointAt(Edit(), 0, 2));
    QTest::mouseClick(ui::control<QPushButton>(*m_dlg, res::IDC_SEARCH), Qt::LeftButton);
    EXPECT_EQ(Messages().back(), "見つかりません") << "the new file has no q";
    QTest::keyClick(&Edit(), Qt::Key_F8);
    EXPECT_EQ(Edit().GetSel(), viewer::LineHead(Edit().Document(), 1));

    // A line copy of the left pane takes the new file's lines without their numbers, and
    // nothing of a filler.
    Edit().SetSel({8, 0}, {12, 0});
    // The selection ends at column 0 of row 12, so rows 8 to 11 are taken: y, g, the filler and
    // the empty line. The filler adds not even a line feed, which leaves three.
    m_interaction.AnswerMenu("行コピー");
    QTest::mouseClick(Edit().viewport(), Qt::RightButton, {}, PointAt(Edit(), 9, 2));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "y\ng\n\n");
    // A plain copy takes the text as displayed, numbers included; the first six columns of row 9
    // are just its number.
    Edit().SetSel({8, 0}, {9, 6});
    QTest::keyClick(&Edit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "     9 | y\n    10");
}

TEST_F(ViewerTest, TwoColumnsTakeOddPairsInStride) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string newBytes, oldBytes;
        // With -1 the count itself is not checked, just that both panes have the same.
        int lines; // of each pane, the empty last one included
    };
    // A last line without a line feed still gets an empty row after it, so two lines give 3 either
    // way. The s suffix keeps the bytes after the NUL, where a string made from a plain literal
    // would end.
    const Case cases[] = {
        {"both empty", "", "", 1},
        {"all added", "a\nb\n", "", 3},
        {"all deleted", "", "a\nb\nc\n", 4},
        {"the same", "a\nb\n", "a\nb\n", 3},
        {"no final line feed", "a\nb", "a\nc", 3},
        {"binary", "a\0b\n"s, "a\0c\n"s, -1},
    };
    for (const Case& c : cases) {
        OpenPair("/f", c.newBytes, c.oldBytes);
        m_dlg->SetSideBySide(true);
        QApplication::processEvents();
        EXPECT_EQ(Edit().GetLineCount(), OldEdit().GetLineCount()) << c.name;
        if (c.lines >= 0) {
            EXPECT_EQ(Edit().GetLineCount(), c.lines) << c.name;
        }
        // Painting, jumping, selecting and copying are run on every pair, even where there is no
        // change to jump to or no text to select, and the window must outlive them.
        Edit().grab();
        OldEdit().grab();
        QTest::keyClick(&OldEdit(), Qt::Key_F8);
        QTest::keyClick(&OldEdit(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&Edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&Edit(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(m_dlg->isVisible()) << c.name;
    }
}
