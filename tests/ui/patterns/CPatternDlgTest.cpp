/*
 * Drives the pattern dialog with mouse clicks, keys and input method events, and checks the sorted
 * list, the state of the buttons, and what closing the dialog leaves in the caller's list and in
 * the pattern file. The fixture owns both the vector and the path and hands the dialog pointers to
 * them, so a test reads the outcome from its own members. Open has to come before the helpers that
 * reach a control, since they go through m_dialog. Message boxes end up in m_scripted, where a
 * test can count and read them.
 */
#include "ui/patterns/CPatternDlg.h"

#include "ui/common/DialogBuilder.h"
#include "ui/common/ListBox.h"
#include "platform/PatternFile.h"
#include "res/ResourceIds.h"
#include "tests/ui/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The dialog opened on a pattern list and a pattern file in a fresh directory, driven by
// real input.
class PatternDlgTest : public ::testing::Test {
public:

    // Can be called again within a test: the list is set anew and the earlier dialog is destroyed
    // once its successor is built. The file is left alone, so a test prepares it, or changes its
    // path, beforehand. Waiting for exposure makes sure the mouse clicks meet a window that is on
    // screen.
    CPatternDlg& Open(std::vector<std::string> patterns) {
        m_patterns = std::move(patterns);
        m_dialog = std::make_unique<CPatternDlg>(&m_patterns, &m_patternFile);
        m_dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        return *m_dialog;
    }
    template <class T> T* Control(int id) { return ui::control<T>(*m_dialog, id); }
    QPushButton* Button(int id) { return Control<QPushButton>(id); }
    QListWidget* List() { return Control<QListWidget>(res::IDC_PATTERN_LIST); }

    // Replaces what the field held. The text arrives as input events rather than through
    // setText(), the way a user's typing does.
    void Type(const QString& text) {
        QLineEdit* edit = Control<QLineEdit>(res::IDC_PATTERN_EDIT);
        edit->clear();
        for (QChar ch : text) {
            // QTest can press keys for ASCII characters; others, such as kana, have no key to
            // press and are sent as committed text.
            if (ch.unicode() < 0x80) {
                QTest::keyClicks(edit, QString(ch));
            } else { // what an input method hands over
                QInputMethodEvent commit;
                commit.setCommitString(ch);
                QApplication::sendEvent(edit, &commit);
            }
        }
    }
    void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }
    void Add(const QString& text) {
        Type(text);
        Click(res::IDC_PATTERN_ADD);
    }
    // The row counts in the sorted list on screen, not in the vector, and must exist.
    // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not
    // to the list itself.
    void SelectRow(int row) {
        QListWidget* list = List();
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Each entry is followed by "|", the last one too: two patterns give "*.c|*.h|", an empty list
    // gives "".
    std::string Listed() {
        std::string joined;
        for (int i = 0; i < ui::ListBoxGetCount(*List()); ++i) {
            joined += ui::ListBoxGetText(*List(), i) + "|";
        }
        return joined;
    }

    ScriptedInteraction m_scripted; // a box nobody expected must not block the test
    TempDir m_dir;
    // Built from m_dir, which therefore has to be declared above it.
    std::string m_patternFile = m_dir / "dirsift.exp";
    std::vector<std::string> m_patterns;
    // Declared last and so destroyed first, while the vector and the path it was given still
    // exist.
    std::unique_ptr<CPatternDlg> m_dialog;
};

// Unsorted and in mixed case, so the order expected on screen cannot come from the input.
const std::vector<std::string> kInitial = {"b.c", "*.txt", "Makefile", "*.C"};

} // namespace

// Ignoring case puts b.c before Makefile; by plain byte values the capital M would come first.
TEST_F(PatternDlgTest, OpensWithTheListSortedIgnoringCaseAndNothingToConfirm) {
    CPatternDlg& dialog = Open(kInitial);
    EXPECT_EQ(dialog.windowTitle(), "拡張子登録");
    EXPECT_EQ(Listed(), "*.C|*.txt|b.c|Makefile|");
    EXPECT_TRUE(Control<QLineEdit>(res::IDC_PATTERN_EDIT)->text().isEmpty());
    EXPECT_FALSE(Button(res::IDOK)->isEnabled());
    EXPECT_FALSE(Button(res::IDC_PATTERN_DELETE)->isEnabled());
    EXPECT_TRUE(Button(res::IDC_PATTERN_ADD)->isEnabled());
    EXPECT_TRUE(Button(res::IDCANCEL)->isEnabled());
}

// The button state table, one row per sequence of user actions.
TEST_F(PatternDlgTest, ButtonStatesFollowTheEdits) {
    using Steps = std::function<void(PatternDlgTest&)>;
    struct Case {
        const char* name;
        Steps steps;
        const char* listed;
        bool deleteEnabled;
        bool okEnabled;
    };
    // Each row starts from kInitial, shown as *.C, *.txt, b.c, Makefile in rows 0 to 3. Sorting
    // ignores case but equality does not, so *.TXT is added beside *.txt. Adding does not select
    // the new entry, hence Delete stays disabled. Of the 26 letters typed, the 20 from a to t
    // remain.
    const Case cases[] = {
        {"selection enables delete", [](auto& t) { t.SelectRow(1); }, "*.C|*.txt|b.c|Makefile|",
         true, false},
        {"add inserts in sorted place", [](auto& t) { t.Add("a.h"); },
         "*.C|*.txt|a.h|b.c|Makefile|", false, true},
        {"spaces are removed", [](auto& t) { t.Add(" a . h "); }, "*.C|*.txt|a.h|b.c|Makefile|",
         false, true},
        {"spaces only are ignored", [](auto& t) { t.Add("   "); }, "*.C|*.txt|b.c|Makefile|", false,
         false},
        {"empty is ignored", [](auto& t) { t.Add(""); }, "*.C|*.txt|b.c|Makefile|", false, false},
        {"an equal pattern is ignored", [](auto& t) { t.Add("*.txt"); }, "*.C|*.txt|b.c|Makefile|",
         false, false},
        {"another case is another pattern", [](auto& t) { t.Add("*.TXT"); },
         "*.C|*.txt|*.TXT|b.c|Makefile|", false, true},
        {"add keeps delete enabled",
         [](auto& t) {
             // The selection survives the insertion, so Delete stays enabled.
             t.SelectRow(0);
             t.Add("x");
         },
         "*.C|*.txt|b.c|Makefile|x|", true, true},
        {"delete removes the selected",
         [](auto& t) {
             // Row 2 is b.c. Its removal leaves nothing selected, which disables Delete again.
             t.SelectRow(2);
             t.Click(res::IDC_PATTERN_DELETE);
         },
         "*.C|*.txt|Makefile|", false, true},
        {"delete without selection does nothing", [](auto& t) { t.Click(res::IDC_PATTERN_DELETE); },
         "*.C|*.txt|b.c|Makefile|", false, false},
        {"undoing a change keeps OK",
         [](auto& t) {
             // z sorts behind the four initial patterns and so sits in row 4. The list ends as it
             // began, yet OK stays enabled: it records that an edit happened, not that the
             // contents differ.
             t.Add("z");
             t.SelectRow(4);
             t.Click(res::IDC_PATTERN_DELETE);
         },
         "*.C|*.txt|b.c|Makefile|", false, true},
        {"typing stops at 20 characters", [](auto& t) { t.Add("abcdefghijklmnopqrstuvwxyz"); },
         "*.C|*.txt|abcdefghijklmnopqrst|b.c|Makefile|", false, true},
        {"japanese", [](auto& t) { t.Add("拡張子.テキスト"); },
         "*.C|*.txt|b.c|Makefile|拡張子.テキスト|", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kInitial);
        c.steps(*this);
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(Button(res::IDC_PATTERN_DELETE)->isEnabled(), c.deleteEnabled);
        EXPECT_EQ(Button(res::IDOK)->isEnabled(), c.okEnabled);
    }
}

// The comment, the blank line and the carriage return in the file do not reach the list, so they
// are gone once OK has written it anew, one pattern per line.
TEST_F(PatternDlgTest, OkReplacesTheListAndTheFileInSortedOrder) {
    makeFile(m_patternFile, "# my patterns\n\nb.c\r\n*.txt\n");
    Open(platform::LoadPatterns(m_patternFile));
    Add("A.h");
    Click(res::IDOK);

    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_patterns, (std::vector<std::string>{"*.txt", "A.h", "b.c"}));
    EXPECT_EQ(readFile(m_patternFile), "*.txt\nA.h\nb.c\n");
    EXPECT_TRUE(m_scripted.Messages().empty());
}

TEST_F(PatternDlgTest, DeletingEveryPatternWritesAnEmptyFile) {
    Open({"*.c", "*.h"});
    // Row 0 both times, because the second pattern moves up. It is selected anew, since a deletion
    // clears the selection.
    for (int i = 0; i < 2; ++i) {
        SelectRow(0);
        Click(res::IDC_PATTERN_DELETE);
    }
    Click(res::IDOK);
    EXPECT_TRUE(m_patterns.empty());
    EXPECT_EQ(readFile(m_patternFile), "");
    EXPECT_TRUE(platform::LoadPatterns(m_patternFile).empty());
}

// Each way out gets a fresh dialog with a pending addition, so there is a change to discard;
// neither the vector nor the file may show it.
TEST_F(PatternDlgTest, CancelAndEscapeChangeNothing) {
    makeFile(m_patternFile, "*.c\n");
    for (bool escape : {false, true}) {
        Open({"*.c"});
        Add("*.h");
        if (escape) {
            QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        } else {
            Click(res::IDCANCEL);
        }
        EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
        EXPECT_EQ(m_patterns, std::vector<std::string>{"*.c"});
        EXPECT_EQ(readFile(m_patternFile), "*.c\n");
    }
}

TEST_F(PatternDlgTest, PatternsThatAreNotUtf8KeepTheirBytes) {
    // The byte E9 followed by a full stop is not valid UTF-8. A plain conversion to QString and
    // back would replace it, so the dialog has to carry the original bytes through to both the
    // list and the file.
    const std::string latin1 = "caf\xE9.*";
    Open({latin1, "*.c"});
    Add("*.h");
    Click(res::IDOK);
    EXPECT_EQ(m_patterns, (std::vector<std::string>{"*.c", "*.h", latin1}));
    EXPECT_EQ(readFile(m_patternFile), "*.c\n*.h\n" + latin1 + "\n");
}

TEST_F(PatternDlgTest, AFileThatCannotBeWrittenIsReportedAndTheListStillTakenOver) {
    // Opening a directory for writing fails for any user, whereas missing permissions would not
    // stop root.
    makeDir(m_patternFile); // a directory where the file should be
    Open({"*.c"});
    Add("*.h");
    Click(res::IDOK);

    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_patterns, (std::vector<std::string>{"*.c", "*.h"}));
    // Asserted rather than expected, because the first message is read next.
    ASSERT_EQ(m_scripted.Messages().size(), 1u);
    const auto& box = m_scripted.Messages()[0];
    EXPECT_EQ(box.caption, "DirSift");
    EXPECT_EQ(box.icon, ui::MessageIcon::Error);
    EXPECT_TRUE(box.text.contains(QString::fromStdString(m_patternFile))) << box.text.toStdString();
}

TEST_F(PatternDlgTest, ASettingsDirectoryBelowAFileIsReported) {
    makeFile(m_dir / "settings", "a regular file");
    // The parent of this path is a regular file, so the directory can neither be found nor
    // created. The last check makes sure that file was not replaced in the attempt.
    m_patternFile = m_dir / "settings/dirsift.exp";
    Open({"*.c"});
    SelectRow(0);
    Click(res::IDC_PATTERN_DELETE);
    Click(res::IDOK);
    EXPECT_TRUE(m_patterns.empty());
    EXPECT_EQ(m_scripted.Messages().size(), 1u);
    EXPECT_EQ(readFile(m_dir / "settings"), "a regular file");
}
