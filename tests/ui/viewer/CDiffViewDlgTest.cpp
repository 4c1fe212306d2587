/*
 * Drives the diff viewer dialog with real files and simulated mouse and key input, then checks its
 * rows, colours, selection, clipboard and notices. Tests mostly open a pair through the fixture
 * and read the rows at once; those about the background computation build the dialog themselves
 * and hand it over with UseComputation before show. Message boxes and menus end in m_interaction,
 * where a menu answer must be queued before the click. A one-column row has a 15 character head
 * (two number columns and a bar), so column 15 holds the first character of the file's line.
 */
#include "linediff/internal/LineDiffStages.h"
#include "res/ResourceIds.h"
#include "tests/ui/viewer/ViewerFixture.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Fonts.h"
#include "ui/viewer/DiffComputation.h"
#include "ui/viewer/ViewerRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <string>

using namespace linediff;

namespace {

// The engine's text as the viewer must show it: without the leading line feed and without
// the run markers.
std::string EngineText(const std::string& newFile, const std::string& oldFile) {
    // Runs the engine itself on the two paths, so that the expected text does not come from the
    // viewer under test.
    LineDiffStages diff;
    EXPECT_TRUE(diff.LoadFiles(newFile, oldFile));
    diff.BuildText();
    std::string text = diff.Text();
    std::string shown;
    // Index 0 is the leading feed. Behind a later feed a letter from a to c is stepped over by the
    // extra increment; the bound on i + 1 keeps the look ahead inside the text when the feed is
    // its last character.
    for (size_t i = 1; i < text.size(); ++i) {
        shown += text[i];
        if (text[i] == '\n' && i + 1 < text.size() && (text[i + 1] >= 'a' && text[i + 1] <= 'c')) {
            ++i;
        }
    }
    return shown;
}

// Puts feeds between the lines and none after the last one, so a final feed has to come from an
// empty last line: {"x", ""} gives "x\n", {"x"} gives "x".
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size()) {
            text += '\n';
        }
    }
    return text;
}

// Merged, the pair gives rows 0 to 14: a, b, q, c, d, x1, x2, e, f, y, g, z, the blank line, haaa
// and an empty last row. The runs of changes are row 1 (added), 2 (deleted), 5 and 6 (added), 9
// (added) and 11 (deleted). Tests below address these rows by number, so editing a sample moves
// their expectations.
const char* const kNewSample = "a\nb\nc\nd\nx1\nx2\ne\nf\ny\ng\n\nhaaa\n";
const char* const kOldSample = "a\nq\nc\nd\ne\nf\ng\nz\n\nhaaa\n";

} // namespace

TEST_F(ViewerTest, EachModeShowsItsText) {
    makeFile(m_temp / "new/sub/f.c", "int a;\nint b = 2;\nvoid f();\nend\n");
    makeFile(m_temp / "old/sub/f.c", "int a;\nint b = 1;\nend\n");
    const std::string newRoot = m_temp / "new";
    const std::string oldRoot = m_temp / "old";

    Open(newRoot, oldRoot, "/sub/f.c");
    EXPECT_TRUE(m_shownReadOk);
    // Holds the viewer to the engine's output for the same files, whatever that is; the next check
    // pins the layout of the first row itself.
    EXPECT_EQ(Joined(Lines()), EngineText(newRoot + "/sub/f.c", oldRoot + "/sub/f.c"));
    EXPECT_EQ(Lines().front(), "     1     1 | int a;") << "no leading empty line, no marker";

    // An empty root leaves that side out: the other file is listed with dashes in the missing
    // side's number column, and no line counts as a change.
    Open(newRoot, "", "/sub/f.c");
    EXPECT_EQ(Joined(Lines()), "     1 ----- | int a;\n     2 ----- | int b = 2;\n"
                               "     3 ----- | void f();\n     4 ----- | end\n");
    Open("", oldRoot, "/sub/f.c");
    EXPECT_EQ(Joined(Lines()), " -----     1 | int a;\n -----     2 | int b = 1;\n"
                               " -----     3 | end\n");
    // With both roots empty there is no file to fail on, so the reading still counts as good and
    // one empty row is left.
    Open("", "", "/sub/f.c");
    EXPECT_EQ(Lines(), std::vector<std::string>{""});
    EXPECT_TRUE(m_shownReadOk);

    OpenPair("/empty", "", "");
    EXPECT_EQ(Lines(), std::vector<std::string>{""}) << "two empty files show nothing";
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ViewerTest, AddedRunsAreYellowDeletedRunsLightRedCommonLinesWhite) {
    // Also on a dark desktop: the text keeps its own colours.
    const QPalette dark = DarkPalette();
    // The palette belongs to the whole application, which the tests share, so the original is kept
    // to be put back at the end.
    const QPalette desktop = QApplication::palette();
    // Dark before the window opens, and a desktop that turns dark while it is open.
    for (const bool turnsDark : {false, true}) {
        // First pass: dark is set before the window opens. Second pass: it opens under the
        // desktop's palette and the call after OpenPair turns it dark.
        QApplication::setPalette(turnsDark ? desktop : dark);
        OpenPair("/f", kNewSample, kOldSample);
        QApplication::setPalette(dark);
        CDiffEdit& edit = Edit();
        edit.resize(600, 400);
        const QImage image = edit.viewport()->grab().toImage();
        const QColor yellow(255, 255, 0), red(255, 80, 80), white(255, 255, 255);
        // One colour per row of the merged sample: 1, 5, 6 and 9 are added, 2 and 11 deleted. The
        // empty row 14 is not sampled.
        const QColor expected[] = {white, yellow, red,    white, white, yellow, yellow,
                                   white, white,  yellow, white, red,   white,  white};
        for (int line = 0; line < 14; ++line) {
            // Samples at half the row's height, near the right edge and at the left one, clear of
            // the glyphs: the colour must fill the row from side to side, not just lie behind the
            // text.
            const int y = line * edit.LineHeight() + edit.LineHeight() / 2;
            EXPECT_EQ(image.pixelColor(image.width() - 3, y), expected[line]) << "line " << line;
            EXPECT_EQ(image.pixelColor(1, y), expected[line]) << "line " << line;
        }
        // The text itself is black on every kind of line.
        for (int line = 0; line < 3; ++line) {
            // Rows 0, 1 and 2 are a common, an added and a deleted line, so three rows cover the
            // kinds. The first 60 pixels lie in the row's head, where one fully black pixel is
            // enough.
            const int y = line * edit.LineHeight();
            bool black = false;
            for (int x = 0; x < 60 && !black; ++x) {
                for (int dy = 0; dy < edit.LineHeight() && !black; ++dy) {
                    black = image.pixelColor(x, y + dy) == QColor(Qt::black);
                }
            }
            EXPECT_TRUE(black) << "line " << line;
        }
        EXPECT_EQ(edit.font().pixelSize(), 14);
        EXPECT_TRUE(QFontInfo(edit.font()).fixedPitch());
    }
    // Reached even after a failed check, as the loop uses EXPECT; an ASSERT there would return
    // early and leave the dark palette to the tests that follow.
    QApplication::setPalette(desktop);
}

TEST_F(ViewerTest, TitleAndRootEditsNameTheFiles) {
    const std::string sjisName = "/\x83\x65\x83\x58\x83\x67.txt"; // テスト in Shift_JIS
    makeFile(m_temp / "new" + sjisName, "x\n");
    Open(m_temp / "new", "", sjisName);
    // The path stays in its raw bytes for opening the file, while the title shows it decoded.
    EXPECT_EQ(m_dlg->windowTitle(), QString::fromUtf8("/テスト.txt"));
    EXPECT_EQ(Lines().front(), "     1 ----- | x") << "the name's bytes open the file";
    auto* newRoot = ui::control<QLineEdit>(*m_dlg, res::IDC_NEW_ROOT);
    auto* oldRoot = ui::control<QLineEdit>(*m_dlg, res::IDC_OLD_ROOT);
    EXPECT_EQ(newRoot->text().toStdString(), m_temp / "new");
    EXPECT_TRUE(newRoot->isReadOnly());
    EXPECT_EQ(oldRoot->text(), "");

    makeFile(m_temp / "a.txt", "1\n");
    makeFile(m_temp / "b.txt", "2\n");
    // With an empty relative path the roots are the two files themselves, and the title names
    // both, the new one first.
    Open(m_temp / "a.txt", m_temp / "b.txt", "");
    EXPECT_EQ(m_dlg->windowTitle().toStdString(), m_temp / "a.txt" + " ⇔ " + m_temp / "b.txt");
    EXPECT_EQ(ui::control<QLineEdit>(*m_dlg, res::IDC_NEW_ROOT)->text().toStdString(),
              m_temp / "a.txt");
    EXPECT_EQ(ui::control<QLineEdit>(*m_dlg, res::IDC_OLD_ROOT)->text().toStdString(),
              m_temp / "b.txt");
    // One added row, one deleted row and the empty last one.
    EXPECT_EQ(Lines().size(), 3u);
}

// The text begins below the header's row of check boxes.
TEST_F(ViewerTest, TheTextKeepsItsMarginsWhenTheWindowIsResized) {
    OpenPair("/f", "a\n", "b\n");
    const int top = m_dlg->m_marginTop;
    EXPECT_GE(top, 75);
    EXPECT_GT(top, ui::control<QCheckBox>(*m_dlg, res::IDC_IGNORE_CASE)->geometry().bottom());
    for (const QSize size : {QSize(700, 500), QSize(300, 200), QSize(5, 5)}) {
        m_dlg->resize(size);
        QApplication::processEvents();
        // The size is read back, because a window need not get the size it asked for. At 700 by
        // 500 the text is 688 wide and 500 - top high; at 5 by 5 both differences would be
        // negative, so they are held at 0.
        const QSize client = m_dlg->size();
        EXPECT_EQ(Edit().geometry(), QRect(12, top, std::max(0, client.width() - 12),
                                           std::max(0, client.height() - top)))
            << size.width() << "x" << size.height();
    }
}

// A check box of the header compares the lines again under its option, and the next
// viewer starts with the boxes as they were left.
TEST_F(ViewerTest, LineOptionsRecomputeTheDifferenceAndAreKept) {
    OpenPair("/f", "a\nb  b\n\nC\n", "a\nb b\nc\n");
    EXPECT_EQ(Lines()[1], "     2 >>>>> | b  b");
    // The boxes stay ticked from step to step, so the second one compares with both options on.
    // The first pairs "b  b" with "b b" and leaves C and c apart; the second pairs those too, and
    // the row shows the new file's C with the numbers 4 and 3.
    const struct {
        int box;
        std::vector<std::string> lines;
    } steps[] = {
        {res::IDC_IGNORE_SPACE_CHANGE,
         {"     1     1 | a", "     2     2 | b  b", "     3 >>>>> | ", "     4 >>>>> | C",
          " <<<<<     3 | c", ""}},
        {res::IDC_IGNORE_CASE,
         {"     1     1 | a", "     2     2 | b  b", "     3 >>>>> | ", "     4     3 | C", ""}},
    };
    for (const auto& step : steps) {
        const int before = m_shownCount;
        auto* box = ui::control<QCheckBox>(*m_dlg, step.box);
        // Clicks four pixels from the left edge, on the box itself rather than somewhere in the
        // middle of a wide widget.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        EXPECT_TRUE(box->isChecked());
        // The comparison runs in the background, so the rows change some time after the click; the
        // wait keeps the event loop going to let the result in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Lines() == step.lines; }, 60000))
            << Joined(Lines());
        // Comparing again replaces the rows without another TextShown, which the count is there to
        // prove.
        EXPECT_EQ(m_shownCount, before) << "shown once";
    }
    // A blank line alone is then no change to jump to, and reads as an unchanged line, in
    // one column and in two.
    auto* blank = ui::control<QCheckBox>(*m_dlg, res::IDC_IGNORE_BLANK_LINES);
    blank->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Edit().Document().Kind(2) == viewer::RowKind::Common; }, 60000));
    // The blank line has its number in the new file and an empty old column, without arrows: it
    // has no partner, yet is no change.
    EXPECT_EQ(Lines()[2], "     3       | ");
    EXPECT_EQ(viewer::NextChangeLine(Edit().Document(), 0), std::nullopt);
    // The layout switches before the call returns, so the rows are checked without a wait. A row
    // of one column of the pair has a single number in its head.
    m_dlg->SetSideBySide(true);
    EXPECT_EQ(Edit().Document().Kind(2), viewer::RowKind::Common);
    EXPECT_EQ(Edit().GetLine(2).toStdString(), "     3 | ");
    m_dlg->SetSideBySide(false);

    // x and X come out equal only if the new dialog took over the ticked case option. The box for
    // all space was left alone and must still be clear.
    OpenPair("/g", "x\n", "X\n");
    EXPECT_TRUE(ui::control<QCheckBox>(*m_dlg, res::IDC_IGNORE_CASE)->isChecked());
    EXPECT_TRUE(ui::control<QCheckBox>(*m_dlg, res::IDC_IGNORE_SPACE_CHANGE)->isChecked());
    EXPECT_FALSE(ui::control<QCheckBox>(*m_dlg, res::IDC_IGNORE_ALL_SPACE)->isChecked());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"     1     1 | x", ""}));
}

TEST_F(ViewerTest, TheSearchEditTakes255Characters) {
    OpenPair("/f", "a\n", "b\n");
    auto* search = ui::control<QLineEdit>(*m_dlg, res::IDC_SEARCH_TEXT);
    EXPECT_EQ(m_dlg->focusWidget(), search) << "the first control has the focus";
    // Types 300 characters, 45 more than the edit may hold; the excess is dropped.
    QTest::keyClicks(search, QString(300, QLatin1Char('x')));
    EXPECT_EQ(search->text().size(), 255);
}

TEST_F(ViewerTest, ButtonsAndKeysJumpBetweenChanges) {
    OpenPair("/f", kNewSample, kOldSample);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    struct Step {
        const char* action;
        int line; // the line whose head is selected after it
    };
    // Going down stops at the first line of a run and going up at its last: the run of rows 5 and
    // 6 is entered at 5 from above and at 6 from below. The touching runs of rows 1 and 2 are
    // separate stops, since one is added and the other deleted.
    const Step steps[] = {
        {"↓", 1}, {"Alt+Down", 2}, {"F8", 5}, {"↓", 9}, {"↓", 11},
        {"↑", 9}, {"Alt+Up", 6},   {"F7", 2}, {"↑", 1},
    };
    for (const Step& step : steps) {
        const std::string action = step.action;
        if (action == "↓" || action == "↑") {
            QTest::mouseClick(ui::control<QPushButton>(*m_dlg, action == "↓" ? res::ID_NEXT_CHANGE
                                                                             : res::ID_PREV_CHANGE),
                              Qt::LeftButton);
            EXPECT_EQ(m_dlg->focusWidget(), &Edit()) << "the button hands the focus to the text";
        } else {
            // F7 is the fallback of the chain, so a new key name in the table needs a branch of
            // its own here.
            const auto [key, modifiers] =
                action == "Alt+Down" ? std::pair(Qt::Key_Down, Qt::AltModifier)
                : action == "Alt+Up" ? std::pair(Qt::Key_Up, Qt::AltModifier)
                : action == "F8"     ? std::pair(Qt::Key_F8, Qt::NoModifier)
                                     : std::pair(Qt::Key_F7, Qt::NoModifier);
            // Sent to whatever has the focus. The table starts with a button, which hands the
            // focus to the text, so the keys arrive there.
            QTest::keyClick(m_dlg->focusWidget(), key, modifiers);
        }
        EXPECT_EQ(Edit().GetSel(), viewer::LineHead(Edit().Document(), step.line)) << action;
    }
    EXPECT_TRUE(Messages().empty());
    // Row 1 is the first change, so there is none above it: a message says so and the selection
    // does not move.
    QTest::mouseClick(ui::control<QPushButton>(*m_dlg, res::ID_PREV_CHANGE), Qt::LeftButton);
    EXPECT_EQ(Messages(), std::vector<QString>{"前はありません"});
    EXPECT_EQ(Edit().GetSel(), viewer::LineHead(Edit().Document(), 1)) << "the selection stays";
    // Row 11 is the last change. The caret is put inside it, not at its head, to show that the
    // search for the next one starts below the current row.
    Edit().SetSel({11, 3}, {11, 3});
    QTest::keyClick(&Edit(), Qt::Key_F8);
    EXPECT_EQ(Messages().back(), "次はありません");
    EXPECT_EQ(m_interaction.Messages().back().caption, "DirSift");
    EXPECT_EQ(m_interaction.Messages().back().buttons, ui::MessageButtons::Ok);
}

TEST_F(ViewerTest, SearchGoesOnFromTheSelectionAndWrapsToTheTop) {
    OpenPair("/f", kNewSample, kOldSample);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    auto* search = ui::control<QLineEdit>(*m_dlg, res::IDC_SEARCH_TEXT);
    // Of the sample's lines only x1 and x2 hold an x, in rows 5 and 6, at column 15 just behind
    // the head.
    QTest::keyClicks(search, "x");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_TRUE(m_dlg->isVisible()) << "Enter in the search edit searches";
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{{5, 15}, {5, 16}}));
    EXPECT_EQ(m_dlg->focusWidget(), &Edit());
    QTest::keyClick(&Edit(), Qt::Key_F3);
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{{6, 15}, {6, 16}}));
    // Row 6 is the last match, so going on takes up again at the top and finds row 5.
    QTest::keyClick(&Edit(), Qt::Key_F3);
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{{5, 15}, {5, 16}})) << "from the top again";
    // Row 5 is the first match; backward from it the search wraps to the end and meets row 6.
    QTest::keyClick(&Edit(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{{6, 15}, {6, 16}})) << "backward, from the end";

    QTest::keyClick(&Edit(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(m_dlg->focusWidget(), search);
    EXPECT_EQ(search->selectedText(), "x");
    // Ctrl+F left the old text selected, so typing replaces it; otherwise the search would be for
    // xHAAA and prove nothing about letter case.
    QTest::keyClicks(search, "HAAA");
    QTest::mouseClick(ui::control<QPushButton>(*m_dlg, res::IDC_SEARCH), Qt::LeftButton);
    EXPECT_EQ(Messages(), std::vector<QString>{"見つかりません"}) << "letter case counts";
    // A failed search leaves the previous match selected, and the focus still moves on to the
    // text.
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{{6, 15}, {6, 16}}));
    EXPECT_EQ(m_dlg->focusWidget(), &Edit());
}

TEST_F(ViewerTest, EscapeClosesEnterOutsideTheTextEndsAsOk) {
    OpenPair("/f", "a\n", "b\n");
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    Edit().setFocus();
    QTest::keyClick(&Edit(), Qt::Key_Return);
    EXPECT_TRUE(m_dlg->isVisible()) << "the text takes Enter";
    QTest::keyClick(&Edit(), Qt::Key_Escape);
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->result(), QDialog::Rejected);

    OpenPair("/f", "a\n", "b\n");
    // The root edit is read-only but can take the focus, and it leaves Enter to the dialog, which
    // ends as accepted.
    auto* root = ui::control<QLineEdit>(*m_dlg, res::IDC_NEW_ROOT);
    root->setFocus();
    QTest::keyClick(root, Qt::Key_Return);
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
}

TEST_F(ViewerTest, TheMenuGreysTheCopiesWithoutSelectionAndCopiesLines) {
    OpenPair("/f", kNewSample, kOldSample);
    // A marker text: finding it again later shows that nothing was copied.
    QApplication::clipboard()->setText("before");
    QWidget* viewport = Edit().viewport();

    // Names an action that will be greyed: PopupMenu uses the answer up and returns nullptr, as if
    // the menu had been dismissed.
    m_interaction.AnswerMenu("行コピー");
    QTest::mouseClick(viewport, Qt::RightButton, {}, PointAt(3, 2));
    ASSERT_EQ(m_interaction.Menus().size(), 1u);
    EXPECT_EQ(m_interaction.Menus()[0].actions,
              QStringList({"行コピー", "領域コピー", "前を検索", "次を検索"}));
    EXPECT_EQ(m_interaction.Menus()[0].greyed, QStringList({"行コピー", "領域コピー"}));
    EXPECT_EQ(QApplication::clipboard()->text(), "before") << "grey without a selection";
    // From row 0, where a fresh viewer starts, the next change is row 1.
    m_interaction.AnswerMenu("次を検索");
    QTest::mouseClick(viewport, Qt::RightButton, {}, PointAt(3, 2));
    EXPECT_EQ(Edit().GetSel(), viewer::LineHead(Edit().Document(), 1))
        << "the jumps stay available";

    // From the middle of line 3 to the start of line 6, with the mouse.
    QTest::mousePress(viewport, Qt::LeftButton, {}, PointAt(3, 8));
    // The move is built by hand to state that the left button is held during it, which makes it a
    // drag; NoButton says that no button changed with this event. It goes straight to the
    // viewport, as does the release.
    QMouseEvent drag(QEvent::MouseMove, PointAt(6, 0) - QPoint(3, 0),
                     viewport->mapToGlobal(PointAt(6, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, PointAt(6, 0) - QPoint(3, 0));
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{{3, 8}, {6, 0}}));
    m_interaction.AnswerMenu("行コピー");
    // Clicks at column 2 of row 3, outside the selection that starts at column 8; the right click
    // must leave that selection alone.
    QTest::mouseClick(viewport, Qt::RightButton, {}, PointAt(3, 2));
    EXPECT_TRUE(m_interaction.Menus().back().greyed.isEmpty()) << "loaded afresh each time";
    // Copying lines widens the selection to whole rows and drops their heads. Row 6 is left out,
    // as the selection ends at its column 0 and takes in none of its characters.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "c\nd\nx1\n");
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{{3, 8}, {6, 0}})) << "selection restored";
    m_interaction.AnswerMenu("領域コピー");
    QTest::mouseClick(viewport, Qt::RightButton, {}, PointAt(3, 2));
    // Copying the region takes the characters as shown, heads included: of row 3 only the part
    // from column 8 on, then rows 4 and 5 whole.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "   3 | c\n     4     4 | d\n     5 >>>>> | x1\n");
}

TEST_F(ViewerTest, KeysMoveTheCaretSelectAndCopy) {
    OpenPair("/f", kNewSample, kOldSample);
    Edit().setFocus();
    QTest::keyClick(&Edit(), Qt::Key_Down);
    // From the head of row 1, Shift+End takes in the whole row, and Ctrl+C copies it with its
    // head.
    QTest::keyClick(&Edit(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&Edit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "     2 >>>>> | b");
    QTest::keyClick(&Edit(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{{14, 0}, {14, 0}}));
    QTest::keyClick(&Edit(), Qt::Key_Left, Qt::ShiftModifier);
    // Shift+Left goes from the empty row 14 to the end of row 13, column 19 (15 and the four
    // letters of haaa). Row 12 is blank and ends at column 15, so Shift+Up stops there. The fixed
    // end stays at row 14.
    QTest::keyClick(&Edit(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{{12, 15}, {14, 0}}));
    QTest::keyClick(&Edit(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&Edit(), Qt::Key_Right);
    EXPECT_EQ(Edit().GetSel(), (viewer::TextRange{{0, 1}, {0, 1}}));
}

// The text of the label named notice, or an empty string while it is hidden, so that checks need
// not tell a hidden notice from an empty one. The dialog must be on screen, as a child of a hidden
// window is not visible either.
QString NoticeOf(const CDiffViewDlg& dlg) {
    const auto* notice = dlg.findChild<QLabel*>("notice");
    return notice->isVisible() ? notice->text() : QString();
}

TEST_F(ViewerTest, AnUnreadableFileIsNamedWithItsReason) {
    makeFile(m_temp / "new/f", "a\n");
    makeFile(m_temp / "old/f", "b\n");
    makeDir(m_temp / "old/dir");
    makeDir(m_temp / "new/dir");
    // Opening a pipe for reading normally blocks until something writes to it, so a viewer that
    // just opened it would hang here. The directories have to exist first: mkfifo does not make
    // them, the files above bring them.
    ASSERT_EQ(::mkfifo((m_temp / "new/fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((m_temp / "old/fifo").c_str(), 0600), 0);
    makeFile(m_temp / "new/only", "n\n");
    struct Case {
        std::string newRoot, oldRoot, relPath;
        std::string unreadable, reason;
    };
    const std::string n = m_temp / "new", o = m_temp / "old";
    // Where both sides are unreadable, as with /missing, /fifo and /dir, the new path is the one
    // named. /only exists in new alone, so the old one is. An empty root takes its side out of the
    // reading, and of the complaint.
    const Case cases[] = {
        {n, o, "/missing", n + "/missing", "No such file or directory"},
        {n, o, "/only", o + "/only", "No such file or directory"},
        {n, o, "/fifo", n + "/fifo", "名前付きパイプ (FIFO) です"},
        {n, o, "/dir", n + "/dir", "Is a directory"},
        {n, "", "/fifo", n + "/fifo", "名前付きパイプ (FIFO) です"},
        {"", o, "/dir", o + "/dir", "Is a directory"},
        {"", o, "/only", o + "/only", "No such file or directory"},
    };
    for (const Case& c : cases) {
        Open(c.newRoot, c.oldRoot, c.relPath);
        EXPECT_FALSE(m_shownReadOk) << c.relPath;
        EXPECT_EQ(Lines(), std::vector<std::string>{""}) << c.relPath;
        // The title still names the file that was asked for.
        EXPECT_EQ(m_dlg->windowTitle().toStdString(), c.relPath);
        EXPECT_EQ(NoticeOf(*m_dlg).toStdString(),
                  "読めないファイルです: " + c.unreadable + " (" + c.reason + ")");
        EXPECT_GE(Edit().y(), m_dlg->findChild<QLabel*>("notice")->geometry().bottom())
            << "the notice stands above the text";
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ViewerTest, FilesWhoseLineEndsAloneDifferShowEveryLineAsCommonAndSaySo) {
    struct Case {
        std::string newBytes, oldBytes;
        QString notice;
    };
    // The first three cases differ in the line ends, in the missing last feed and in both; the
    // fourth is identical and must stay without a notice. The same three rows are expected for
    // them all, because a line's end is no part of its comparison.
    const Case cases[] = {
        {"a\r\nb\r\n", "a\nb\n", "行末 (CR LF と LF) だけが異なります。行はすべて同じです"},
        {"a\nb", "a\nb\n", "最後の行末の有無だけが異なります。行はすべて同じです"},
        {"a\r\nb", "a\nb\n",
         "行末 (CR LF と LF) と最後の行末の有無だけが異なります。行はすべて同じです"},
        {"a\nb\n", "a\nb\n", ""},
    };
    for (const Case& c : cases) {
        OpenPair("/f", c.newBytes, c.oldBytes);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"     1     1 | a", "     2     2 | b", ""}));
        EXPECT_EQ(NoticeOf(*m_dlg), c.notice);
    }
    // The line ends differ here as well, but so do c and b: a real change in the rows silences the
    // notice.
    OpenPair("/f", "a\r\nc\r\n", "a\nb\n");
    EXPECT_EQ(NoticeOf(*m_dlg), "") << "a line that differs needs no word";
}

TEST_F(ViewerTest, BinaryFilesAreShownByTheirSizesNotAsText) {
    using namespace std::string_literals;
    // The literal is split after \x7F because the E behind it is a hexadecimal digit and would be
    // read into the escape. The s suffix keeps the NUL bytes, at which a plain C string would end.
    // That makes 16 bytes, and 21 with the 5 of the last part.
    const std::string binary = "\x7F"
                               "ELF\x02\x01\x01\0\0\0\0\0\x03\0\x3E\0"s +
                               "rest\n";
    // Its NUL byte is the last one of the first 8 KiB.
    const std::string other = std::string(8191, 'x') + "\0"s + binary;
    struct Case {
        std::string newBytes, oldBytes;
        QString notice;
    };
    // The second size is 8191 + 1 + 21 = 8213. The notice gives the size of the binary side, or of
    // both, and says whether the bytes agree; one binary side is enough to keep the other from
    // being listed as text.
    const Case cases[] = {
        {binary, binary,
         "どちらもバイナリファイルです (新 21 バイト、旧 21 バイト)。内容は同じです"},
        {binary, other,
         "どちらもバイナリファイルです (新 21 バイト、旧 8,213 バイト)。内容が異なります"},
        {binary, "text\n", "新しいファイルはバイナリファイルです (21 バイト)。内容が異なります"},
        {"text\n", other, "古いファイルはバイナリファイルです (8,213 バイト)。内容が異なります"},
    };
    for (const Case& c : cases) {
        OpenPair("/bin", c.newBytes, c.oldBytes);
        EXPECT_TRUE(m_shownReadOk);
        EXPECT_EQ(Lines(), std::vector<std::string>{""}) << c.notice.toStdString();
        EXPECT_EQ(NoticeOf(*m_dlg), c.notice);
    }
    // Lists the old file of the last case on its own, hence the 8,213 bytes again; with one file
    // there is nothing to say about equal content.
    Open("", m_temp / "old", "/bin");
    EXPECT_EQ(Lines(), std::vector<std::string>{""});
    EXPECT_EQ(NoticeOf(*m_dlg), "バイナリファイルです (8,213 バイト)") << "a listing too";
    EXPECT_EQ(ui::control<QLineEdit>(*m_dlg, res::IDC_OLD_ROOT)->toolTip(),
              ui::control<QLineEdit>(*m_dlg, res::IDC_OLD_ROOT)->text() + "\nバイナリ");
    // The NUL byte has index 8192, one past the last index looked at. The two rows are the long
    // line and the empty last one.
    OpenPair("/late", std::string(8192, 'x') + "\0\n"s, "");
    EXPECT_EQ(Lines().size(), 2u) << "a NUL byte past the first 8 KiB leaves a text";
}

TEST_F(ViewerTest, OddContentIsShownWhole) {
    using namespace std::string_literals;
    // A NUL byte past the first 8 KiB leaves the file a text.
    const std::string text =
        "crlf\r\nlone\rcr\n"s + std::string(8192, 'x') + "\nnul\0byte\n\xff\xfe bad\nno end"s;
    OpenPair("/odd", text, "");
    EXPECT_TRUE(m_shownReadOk);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "     1 >>>>> | crlf");
    // A CR without its LF does not end the line; it is shown as a visible symbol, as the NUL byte
    // is two rows further down.
    EXPECT_EQ(lines[1], "     2 >>>>> | lone\u240Dcr");
    EXPECT_EQ(lines[3], "     4 >>>>> | nul\u2400byte");
    EXPECT_EQ(lines[4], "     5 >>>>> | ÿþ bad") << "a file that is not UTF-8 keeps every byte";
    EXPECT_EQ(lines[5], "     6 >>>>> | no end");
    EXPECT_EQ(m_dlg->findChild<QLabel*>("notice")->isVisible(), false);
}

TEST_F(ViewerTest, ALongLineScrollsToItsEnd) {
    // Japanese characters are wider than the others: the part in sight must still be drawn
    // where the scrolled line is.
    std::string line;
    // Alternates narrow and wide characters, so no single character width gives the right
    // position: an error per character would add up over two million of them.
    for (int i = 0; i < 1'000'000; ++i) {
        line += "xあ";
    }
    line += "END";
    OpenPair("/long", line + "\n", "");
    // The head of 15, two characters for each of the million rounds, and the three of END.
    const int length = 15 + 2'000'003;
    ASSERT_EQ(Edit().GetLine(0).size(), length);
    Edit().setFocus();
    QTest::keyClick(&Edit(), Qt::Key_End);
    EXPECT_EQ(Edit().GetSel().end.column, length);
    EXPECT_GT(Edit().horizontalScrollBar()->value(), 1'000'000);
    const QImage image = Edit().viewport()->grab().toImage();
    // Counts dark pixels in the height of the first row. The caret is one row high, so even at
    // four pixels wide it could not pass the bound below; glyphs must be in sight.
    int dark = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < Edit().LineHeight(); ++y) {
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 4 * Edit().LineHeight())
        << "the end of the line is in sight, not only the caret";
    m_interaction.AnswerMenu("行コピー");
    // Selects the row from its end back to its head, since the copy would be greyed without a
    // selection. The copied line loses the head and gains a feed: 2,000,003 + 1.
    QTest::keyClick(&Edit(), Qt::Key_Home, Qt::ShiftModifier);
    QTest::mouseClick(Edit().viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(QApplication::clipboard()->text().size(), 2'000'004);
}

// Closing the window asks the computation to stop: the engine ends at the checkpoint
// where it sees that, and the window's end waits for the thread, so none is left running.
TEST_F(ViewerTest, ClosingStopsTheComputationAndEndsItsThread) {
    std::string newText, oldText;
    for (int i = 0; i < 20000; ++i) {
        // At 0, 7, 14 and so on the new file repeats the number that follows, which spreads 2858
        // changed lines over the whole length and gives the engine work beyond its first
        // checkpoints.
        newText += "line " + std::to_string(i % 7 == 0 ? i + 1 : i) + "\n";
        oldText += "line " + std::to_string(i) + "\n";
    }
    makeFile(m_temp / "new/f", newText);
    makeFile(m_temp / "old/f", oldText);
    // Counts the checkpoints, and holds the work at one of them, well inside the engine,
    // until the window has asked for the stop.
    constexpr int kHeldAt = 6;
    // Stands between the engine and the computation's own stop check, passing on its answer. The
    // members are shared between the worker and the test's thread, hence the atomics and the
    // promise. It is declared before the computation and the dialog, so it outlives both.
    struct Watch : linediff::StopCheck {
        bool StopRequested() override {
            // The count passes kHeldAt once, which matters because a promise may be set a single
            // time. The worker then spins until the real check reports the stop, and the return
            // below hands that same answer to the engine.
            if (++asked == kHeldAt) {
                reached.set_value();
                while (!inner.load()->StopRequested()) {
                    std::this_thread::yield();
                }
            }
            return inner.load()->StopRequested();
        }
        std::atomic<linediff::StopCheck*> inner;
        std::atomic<int> asked{0};
        std::promise<void> reached;
    } watch;
    auto computation = viewer::DiffComputation::Start(
        [&watch, newPath = m_temp / "new/f", oldPath = m_temp / "old/f"](linediff::StopCheck& stop) {
            // Must come before the load: the engine calls watch, which reads inner without a test
            // for null.
            watch.inner = &stop;
            return viewer::LoadDiffData(viewer::ViewMode::Difference, newPath, oldPath, {}, &watch);
        });
    auto dlg = std::make_unique<CDiffViewDlg>();
    dlg->m_newRoot = m_temp / "new";
    dlg->m_oldRoot = m_temp / "old";
    dlg->m_relPath = "/f";
    dlg->UseComputation(std::move(computation));
    bool shown = false;
    QObject::connect(dlg.get(), &CDiffViewDlg::TextShown, [&shown] { shown = true; });
    dlg->show();
    // Returns when the worker stands at the sixth checkpoint, so the close below surely meets a
    // computation that is under way and not one already finished.
    watch.reached.get_future().wait();
    ASSERT_EQ(viewer::DiffComputation::Running(), 1);
    dlg->reject();
    // Waits for the thread, so the running count can be read right after it without another wait.
    dlg.reset();
    EXPECT_EQ(viewer::DiffComputation::Running(), 0) << "the thread ended with the window";
    // The held check was the sixth and reported the stop; a seventh would mean that the engine
    // went on regardless.
    EXPECT_EQ(watch.asked.load(), kHeldAt) << "no checkpoint after the stop";
    // Lets through whatever the thread may have posted before it ended; none of it may turn into
    // TextShown.
    QApplication::processEvents();
    EXPECT_FALSE(shown);

    // The window's own computation, closed at once.
    Open(m_temp / "new", m_temp / "old", "/f");
    m_dlg.reset();
    EXPECT_EQ(viewer::DiffComputation::Running(), 0);
}

// F8 (or a search) pressed while the difference is still computed waits for it, saying
// so, and then jumps: never "no next change" for a text that is not there yet.
TEST_F(ViewerTest, AJumpAskedForDuringTheComputationWaitsForTheText) {
    makeFile(m_temp / "new/f", "a\nb\nnew\nc\n");
    makeFile(m_temp / "old/f", "a\nb\nold\nc\n");
    std::promise<void> release;
    auto computation = viewer::DiffComputation::Start(
        [held = release.get_future().share(), newPath = m_temp / "new/f",
         oldPath = m_temp / "old/f"](linediff::StopCheck&) {
            held.wait();
            return viewer::LoadDiffData(viewer::ViewMode::Difference, newPath, oldPath);
        });
    m_dlg = std::make_unique<CDiffViewDlg>();
    m_dlg->m_newRoot = m_temp / "new";
    m_dlg->m_oldRoot = m_temp / "old";
    m_dlg->m_relPath = "/f";
    m_dlg->UseComputation(std::move(computation));
    bool shown = false;
    QObject::connect(m_dlg.get(), &CDiffViewDlg::TextShown, [&shown] { shown = true; });
    m_dlg->show();
    QApplication::processEvents();
    // No text is there yet, so the jump is remembered: no message box appears, and the notice
    // tells the user that it will go on.
    QTest::keyClick(&Edit(), Qt::Key_F8);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(NoticeOf(*m_dlg), "比較しています。終わりしだい続けます");
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return shown; }, 60000));
    EXPECT_TRUE(Messages().empty()) << "no false answer";
    // Rows 0 and 1 are common and row 2 is the added line new: the remembered jump was made once
    // the text arrived, and the notice went away.
    EXPECT_EQ(Edit().GetSel(), viewer::LineHead(Edit().Document(), 2));
    EXPECT_EQ(NoticeOf(*m_dlg), "");
}

TEST_F(ViewerTest, EachSideIsReadInItsOwnEncodingAndShowsIt) {
    using namespace std::string_literals;
    struct Case {
        std::string newBytes, oldBytes;
        std::string newLine, oldLine;
        QString newEncoding, oldEncoding;
        QString notice;
    };
    const std::string sentence = "日本語のテキストです。ひらがなとカタカナ。\n";
    const QString sameText = "文字コード (%1 と %2) だけが異なります。文字はすべて同じです";
    // Every case names one row for each side and the encoding found for each. The notice is
    // expected where the encodings differ and the decoded lines are equal; in the other cases the
    // rows speak for themselves.
    const Case cases[] = {
        {"\x93\xfa\x96\x7b\x8c\xea\n", "日本語\n", "     1     1 | 日本語", "     1     1 | 日本語",
         "Shift_JIS", "UTF-8", sameText.arg("Shift_JIS", "UTF-8")},
        // One bad byte among two characters is no slip of UTF-8.
        {"caf\xc3\xa9\nend\xe9\n", "x\n", "     1 >>>>> | cafÃ©", " <<<<<     1 | x", "Latin-1",
         "UTF-8", ""},
        {std::string("\xef\xbb\xbf") + "bom\n", "\x83\x65\x83\x58\x83\x67\n", "     1 >>>>> | bom",
         " <<<<<     1 | テスト", "UTF-8 BOM", "Shift_JIS", ""},
        // A bad byte and a last character cut short in a Japanese UTF-8 file.
        {sentence + "\x82" + sentence + sentence.substr(0, 4), sentence,
         "     2 >>>>> | \uFFFD日本語のテキストです。ひらがなとカタカナ。",
         "     3 >>>>> | 日\uFFFD", "UTF-8", "UTF-8", ""},
        {"\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\n", "日本語のテキスト\n",
         "     1     1 | 日本語のテキスト", "     1     1 | 日本語のテキスト", "EUC-JP", "UTF-8",
         sameText.arg("EUC-JP", "UTF-8")},
        {"a\0\n\0\xE5\x65\x2C\x67\n\0"s, "a\n日本\n", "     1     1 | a", "     2     2 | 日本",
         "UTF-16LE", "UTF-8", sameText.arg("UTF-16LE", "UTF-8")},
    };
    for (const Case& c : cases) {
        OpenPair("/f", c.newBytes, c.oldBytes);
        const std::vector<std::string> lines = Lines();
        // The row is looked for anywhere in the text, since its place depends on the case. In the
        // case with the bad byte both expected rows come from the new file: its second line, and
        // the third, which is cut after four bytes, one into its second character.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.newLine), lines.end()) << c.newLine;
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.oldLine), lines.end()) << c.oldLine;
        const auto* newRoot = ui::control<QLineEdit>(*m_dlg, res::IDC_NEW_ROOT);
        const auto* oldRoot = ui::control<QLineEdit>(*m_dlg, res::IDC_OLD_ROOT);
        EXPECT_EQ(newRoot->toolTip(), newRoot->text() + "\n" + c.newEncoding);
        EXPECT_EQ(oldRoot->toolTip(), oldRoot->text() + "\n" + c.oldEncoding);
        QStringList labels;
        // Gathers the text of all labels, so the test asks that both encodings are written
        // somewhere in the window, without tying them to a place.
        for (const QLabel* label : m_dlg->findChildren<QLabel*>()) {
            labels << label->text();
        }
        EXPECT_TRUE(labels.contains(c.newEncoding) && labels.contains(c.oldEncoding)) << c.newLine;
        EXPECT_EQ(NoticeOf(*m_dlg), c.notice) << c.newLine;
    }
    // With no bytes to judge by, an encoding still has to be named.
    OpenPair("/f", "a\n", "");
    EXPECT_EQ(ui::control<QLineEdit>(*m_dlg, res::IDC_OLD_ROOT)->toolTip(),
              ui::control<QLineEdit>(*m_dlg, res::IDC_OLD_ROOT)->text() + "\nUTF-8")
        << "an empty file reads as UTF-8";
}

// Short Latin-1 text reads as Shift_JIS too: the user's locale decides, and the label
// says what was chosen.
TEST_F(ViewerTest, TheLocaleDecidesBetweenLatin1AndShiftJis) {
    // The same bytes are read twice. As Latin-1 each is one character. As Shift_JIS, FC and DF
    // give one replacement character, and F6 takes the l behind it as its second byte, which is
    // why that letter is missing from the expected row.
    const struct {
        const char* locale;
        std::string line;
        QString encoding;
    } cases[] = {
        {"de_DE.UTF-8", "     1 >>>>> | Grüße aus Köln", "Latin-1"},
        {"ja_JP.UTF-8", "     1 >>>>> | Gr\uFFFDe aus K\uE494n", "Shift_JIS"},
    };
    for (const auto& c : cases) {
        ::setenv("LC_ALL", c.locale, 1);
        // The locale has to be set before the window opens, as the encoding is chosen while the
        // files are read. The literal is split because the e after \xDF would count as a
        // hexadecimal digit.
        OpenPair("/f", "Gr\xFC\xDF" "e aus K\xF6ln\n", "x\n");
        EXPECT_EQ(Lines()[0], c.line) << c.locale;
        const auto* newRoot = ui::control<QLineEdit>(*m_dlg, res::IDC_NEW_ROOT);
        EXPECT_EQ(newRoot->toolTip(), newRoot->text() + "\n" + c.encoding);
        EXPECT_EQ(ui::control<QLabel>(*m_dlg, res::IDC_NEW_ENCODING)->text(), c.encoding);
    }
    ::unsetenv("LC_ALL");
}

TEST_F(ViewerTest, ABackslashIsDrawnAsABackslash) {
    // Some Japanese fonts draw it as a yen sign, which hides a difference between the two.
    OpenPair("/f", "a\\b\n", "a\u00a5b\n");
    // Makes sure that column 16, behind the head and the a, holds the backslash in row 0 and the
    // yen sign in row 1; the measuring below relies on it.
    ASSERT_EQ(Lines()[0], "     1 >>>>> | a\\b");
    ASSERT_EQ(Lines()[1], " <<<<<     1 | a\u00a5b");
    const QImage image = Edit().viewport()->grab().toImage();
    // How far the dark pixels of the cell of column 16 lean right from its top half to its
    // bottom half, the backgrounds aside.
    const auto lean = [&](int line) {
        // Sums the x positions of dark pixels for the two halves of the cell, to compare their
        // means. If the top half averages 3 and the bottom half 6, the lean is 3 pixels to the
        // right.
        double top = 0, bottom = 0;
        int topCount = 0, bottomCount = 0;
        const int height = Edit().LineHeight();
        for (int x = PointAt(line, 16).x() - 1; x < PointAt(line, 17).x() - 1; ++x) {
            for (int dy = 0; dy < height; ++dy) {
                // The bound of 100 drops the backgrounds: qGray gives 215 for the yellow and 140
                // for the light red, while the strokes of the glyph are near black.
                if (qGray(image.pixel(x, line * height + dy)) < 100) {
                    (dy < height / 2 ? top : bottom) += x;
                    ++(dy < height / 2 ? topCount : bottomCount);
                }
            }
        }
        // An EXPECT, because an ASSERT returns without a value and this lambda has one to return.
        // The max calls below keep an empty half from dividing by zero after the failure is noted.
        EXPECT_TRUE(topCount > 0 && bottomCount > 0) << "line " << line;
        return bottom / std::max(1, bottomCount) - top / std::max(1, topCount);
    };
    EXPECT_GT(lean(0), 1.5) << "a backslash runs from top left to bottom right";
    EXPECT_LT(std::abs(lean(1)), 1.5) << "a yen sign stands upright";
    for (const int id : {res::IDC_NEW_ROOT, res::IDC_OLD_ROOT}) {
        EXPECT_TRUE(ui::DrawsBackslash(ui::control<QLineEdit>(*m_dlg, id)->font())) << id;
    }
}

TEST_F(ViewerTest, TheHorizontalScrollReachesLittleBeyondTheWidestLine) {
    std::string japanese;
    for (int i = 0; i < 200; ++i) {
        japanese += "\u3042";
    }
    // 400 narrow characters in 400 bytes, then 200 wide ones in 600 bytes: a width guessed from
    // the bytes or from one fixed character width would be off for at least one of them.
    for (const std::string& line : {std::string(400, 'x'), japanese}) {
        OpenPair("/wide", line + "\n", "");
        Edit().resize(400, 300);
        QApplication::processEvents();
        // The width of the whole row, head included, as the font itself measures it.
        const double natural = QFontMetricsF(Edit().font()).horizontalAdvance(Edit().GetLine(0));
        const QScrollBar* bar = Edit().horizontalScrollBar();
        // The rightmost pixel that can be brought into view: the furthest scroll position plus
        // what is seen from there. For a row of 3000 pixels it must be at least 3000 and below
        // 3900.
        const int reach = bar->maximum() + Edit().viewport()->width();
        EXPECT_GE(reach, natural) << line.size();
        EXPECT_LT(reach, 1.3 * natural)
            << line.size() << " bytes: no wide empty space on the right";
    }
}

TEST_F(ViewerTest, AComputationStartedBeforeTheWindowIsShownInIt) {
    makeFile(m_temp / "a.txt", "same\nnew\n");
    makeFile(m_temp / "b.txt", "same\nold\n");
    for (const bool finishedFirst : {true, false}) {
        auto computation = CDiffViewDlg::StartComputation(m_temp / "a.txt", m_temp / "b.txt", "", {});
        if (finishedFirst) {
            // First pass: the thread has ended before a window exists, so the dialog must take a
            // finished result. Second pass: it may still be running when the window takes it over.
            // Both have to show the same rows.
            ASSERT_TRUE(
                QTest::qWaitFor([] { return viewer::DiffComputation::Running() == 0; }, 60000));
        }
        m_dlg = std::make_unique<CDiffViewDlg>();
        m_dlg->m_newRoot = m_temp / "a.txt";
        m_dlg->m_oldRoot = m_temp / "b.txt";
        m_dlg->UseComputation(std::move(computation));
        bool shown = false;
        // Connected before show, so that the signal cannot be missed when the result is already
        // there.
        QObject::connect(m_dlg.get(), &CDiffViewDlg::TextShown, [&shown] { shown = true; });
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitFor([&shown] { return shown; }, 60000)) << finishedFirst;
        EXPECT_EQ(Lines(), (std::vector<std::string>{"     1     1 | same", "     2 >>>>> | new",
                                                     " <<<<<     2 | old", ""}));
    }
    // With both roots empty there is nothing to compute, so no computation is started and the
    // caller gets a null pointer.
    EXPECT_EQ(CDiffViewDlg::StartComputation("", "", "/f", {}), nullptr);
}
