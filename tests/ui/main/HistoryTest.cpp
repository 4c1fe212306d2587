/*
 * Checks how dirsift.ini becomes the lists of the three directory inputs, and how promoting,
 * choosing, browsing and typing then change the inputs, the bound members and the file. A test
 * that needs a history writes the file before Open, because the lists are loaded as the window
 * opens. Listed entries begin with a blank, while typed or picked paths do not, and many expected
 * values turn on that difference.
 */
#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"
#include "ui/common/Fonts.h"
#include "ui/common/HistoryCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <optional>

namespace {

using namespace std::string_literals;
using Entries = std::vector<std::string>;

// Numbers the values from 0 and writes them unchanged after the "=", so a leading blank must be
// part of the value: "dirsift-b" with " /b0" gives "[dirsift-b]" and "0= /b0".
std::string Keys(const char* section, const Entries& values) {
    std::string text = std::string("[") + section + "]\n";
    for (size_t i = 0; i < values.size(); ++i) {
        text += std::to_string(i) + "=" + values[i] + "\n";
    }
    return text;
}

} // namespace

// Loading reads keys 0, 1, 2 and so on, and stops at the first missing or empty one or after five.
// With keys 0, 1 and 3 only the first two are listed.
TEST_F(MainWindowTest, HistoryFilesOfEveryShapeLoadWhatTheRulesLoad) {
    std::string tenThousand = "[dirsift-a]\n";
    for (int i = 0; i < 10000; ++i) {
        tenThousand += std::to_string(i) + "= /d" + std::to_string(i) + "\n";
    }
    // The rows also fix how lenient the reading is: section names match in any letter case, a
    // header without its closing bracket still opens its section, a last line cut short still
    // counts, and a value gets exactly one leading blank whether the file has none or several.
    const struct {
        const char* name;
        // No value means that no file is written at all, which is a different case from an empty
        // file.
        std::optional<std::string> file;
        Entries a, b, c;
    } cases[] = {
        {"missing", std::nullopt, {}, {}, {}},
        {"empty", "", {}, {}, {}},
        {"all three sections, at most five each",
         Keys("dirsift-a", {" /a0", " /a1", " /a2", " /a3", " /a4", " /a5"}) +
             Keys("dirsift-b", {" /b0"}) + Keys("dirsift-c", {" /c0", " /c1"}),
         {" /a0", " /a1", " /a2", " /a3", " /a4"},
         {" /b0"},
         {" /c0", " /c1"}},
        {"a gap ends the run of keys", "[dirsift-a]\n0=/x\n1=/y\n3=/z\n", {" /x", " /y"}, {}, {}},
        {"an empty key ends it too", "[dirsift-b]\n0=/x\n1=\n2=/z\n", {}, {" /x"}, {}},
        {"several blanks load as one space", "[dirsift-a]\n0=   \t/x  \n", {" /x"}, {}, {}},
        {"CR LF", "[DIRSIFT-A]\r\n0= /x\r\n1= /y\r\n", {" /x", " /y"}, {}, {}},
        {"truncated mid-line", "[dirsift-a]\n0= /x\n1= /ha", {" /x", " /ha"}, {}, {}},
        {"binary garbage", "\x00\xff\x13\n[dirsift-a\n\x80\x81\n0=\xfe\n"s, {" \xfe"}, {}, {}},
        {"10,000 keys", tenThousand, {" /d0", " /d1", " /d2", " /d3", " /d4"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir settings;
        // A directory for each case keeps one case's file from being read by the next.
        UseSettingsDir(settings.Path());
        if (c.file) {
            makeFile(Settings("dirsift.ini"), *c.file);
        }
        Open();
        EXPECT_EQ(ComboEntries(res::IDC_NEW_DIR), c.a);
        EXPECT_EQ(ComboEntries(res::IDC_OLD_DIR), c.b);
        EXPECT_EQ(ComboEntries(res::IDC_MERGE_DIR), c.c);
        for (int id : {res::IDC_NEW_DIR, res::IDC_OLD_DIR, res::IDC_MERGE_DIR}) {
            // Loading fills the lists but selects nothing, so the inputs start out empty.
            EXPECT_EQ(Combo(id)->currentIndex(), -1);
            EXPECT_EQ(Combo(id)->currentText(), "");
        }
    }
}

// The gap at key 2 limits the list to /x and /y. Promoting /y therefore rewrites only keys 0 and
// 1, while keys 3 and 9 and the junk line stay. The rewritten file ends each line with LF, the one
// that was cut short too.
TEST_F(MainWindowTest, PromotionAfterATruncatedGarbageFileWritesACorrectFile) {
    makeFile(Settings("dirsift.ini"),
             "\x01\x02junk\n[dirsift-a]\r\n0= /x\r\n1= /y\r\n3=/old\r\n9=/cu");
    TestCompareDlg& dlg = Open();
    dlg.PromoteHistory(*Combo(res::IDC_NEW_DIR), "dirsift-a", "/y");
    EXPECT_EQ(readFile(Settings("dirsift.ini")),
              "\x01\x02junk\n[dirsift-a]\n0= /y\n1= /x\n3=/old\n9=/cu\n");
    EXPECT_EQ(ComboEntries(res::IDC_NEW_DIR), (Entries{" /y", " /x"}));
    EXPECT_EQ(Combo(res::IDC_NEW_DIR)->currentIndex(), 0);
    EXPECT_EQ(Combo(res::IDC_NEW_DIR)->currentText(), " /y");
}

// A promoted path that is already listed, letter case aside, moves to the front in its new
// spelling: " /P3" at 3 becomes " /p3" at 0, and the entries before it move down by one. A path
// not yet listed pushes all of them down.
TEST_F(MainWindowTest, PromotionMovesReplacesAndGrowsTheList) {
    makeFile(Settings("dirsift.ini"), Keys("dirsift-b", {" /p0", " /p1", " /p2", " /P3", " /p4"}));
    TestCompareDlg& dlg = Open();
    QComboBox& combo = *Combo(res::IDC_OLD_DIR);

    dlg.PromoteHistory(combo, "dirsift-b", "/p3"); // listed at 3, in other letter case
    EXPECT_EQ(ComboEntries(res::IDC_OLD_DIR), (Entries{" /p3", " /p0", " /p1", " /p2", " /p4"}));
    dlg.PromoteHistory(combo, "dirsift-b", "/new");
    // The limit of five applies to loading only, so a promotion can leave six entries in both the
    // window and the file.
    const Entries six = {" /new", " /p3", " /p0", " /p1", " /p2", " /p4"};
    EXPECT_EQ(ComboEntries(res::IDC_OLD_DIR), six);
    EXPECT_EQ(readFile(Settings("dirsift.ini")), Keys("dirsift-b", six));

    // The next start loads only keys 0 to 4.
    Open();
    // " /p4" was saved under key 5 and is therefore not offered any more.
    EXPECT_EQ(ComboEntries(res::IDC_OLD_DIR), (Entries{" /new", " /p3", " /p0", " /p1", " /p2"}));
}

// --no-history: the lists of the open window still offer the folder, the file keeps
// what it held.
TEST_F(MainWindowTest, WithoutHistoryAPromotionLeavesTheFileAsItWas) {
    const std::string file = Keys("dirsift-c", {" /m0"});
    makeFile(Settings("dirsift.ini"), file);
    TestCompareDlg& dlg = Open();
    // Set after Open, so the list has already been loaded from the file; the flag only keeps the
    // promotion from being written back.
    dlg.m_storeHistory = false;
    dlg.PromoteHistory(*Combo(res::IDC_MERGE_DIR), "dirsift-c", "/tmp/git-difftool.x/right");
    EXPECT_EQ(ComboEntries(res::IDC_MERGE_DIR), (Entries{" /tmp/git-difftool.x/right", " /m0"}));
    EXPECT_EQ(readFile(Settings("dirsift.ini")), file);
}

// Some Japanese fonts draw a yen sign in place of the backslash. The inputs need a font that does
// not, but in the window's own size.
TEST_F(MainWindowTest, PathsShowTheirBackslashesInTheDirectoryInputs) {
    Open();
    for (const int id : {res::IDC_NEW_DIR, res::IDC_OLD_DIR, res::IDC_MERGE_DIR}) {
        EXPECT_TRUE(ui::DrawsBackslash(Combo(id)->font())) << id;
        EXPECT_EQ(Combo(id)->font().pointSize(), m_dlg->font().pointSize());
    }
}

// The three entries differ only by an ending or by letter case, so the refresh after a choice has
// to find the exact text. A search by beginning could land on " /proj-v2", and one that ignores
// case could take " /proj" for " /Proj".
TEST_F(MainWindowTest, ChoosingAnEntryBindsItsTextAndShowsThatVeryEntry) {
    // "/proj" is the beginning of the entry above it: the refresh must not swap them.
    makeFile(Settings("dirsift.ini"), Keys("dirsift-a", {" /proj-v2", " /proj", " /Proj"}) +
                                          Keys("dirsift-c", {" /m0", " /m1"}));
    TestCompareDlg& dlg = Open();
    QComboBox& combo = *Combo(res::IDC_NEW_DIR);
    // Setting the index from code only gives the key press a starting point; the key press is what
    // counts as the user's choice.
    combo.setCurrentIndex(0);
    QTest::keyClick(&combo, Qt::Key_Down); // a user's choice: CBN_SELCHANGE
    EXPECT_EQ(dlg.m_newEntry, " /proj");
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.currentText(), " /proj");
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(dlg.m_newEntry, " /Proj");
    EXPECT_EQ(combo.currentIndex(), 2) << "the entry of the same letter case";

    // The merge input is disabled until this box is checked. The click goes near the corner
    // because the centre of a wide check box can lie outside the part that takes clicks.
    QTest::mouseClick(Control(res::IDC_USE_MERGE), Qt::LeftButton, {}, QPoint(5, 5));
    QComboBox& merge = *Combo(res::IDC_MERGE_DIR);
    merge.setCurrentIndex(0);
    QTest::keyClick(&merge, Qt::Key_Down);
    EXPECT_EQ(dlg.m_mergeDir, " /m1");
    EXPECT_EQ(merge.currentText(), " /m1");
}

// The dialog starts in the selected entry's folder if there is one, otherwise in the last folder
// picked. The steps build on each other: the pick for the old input is what the merge button later
// starts from.
TEST_F(MainWindowTest, BrowseButtonsStartInTheRememberedFolderAndTakeThePick) {
    makeDir(m_temp / "picked");
    makeFile(Settings("dirsift.ini"), Keys("dirsift-a", {" /hist/a"}));
    TestCompareDlg& dlg = Open();
    EXPECT_EQ(s_lastFolder, std::filesystem::current_path().string());

    // A selected entry is the start folder, without its leading blank; cancelling leaves
    // the display and binds the entry.
    QComboBox& combo = *Combo(res::IDC_NEW_DIR);
    combo.setCurrentIndex(0);
    // The answer is queued before the click, because the click itself asks for the folder. No
    // value stands for cancelling.
    m_interaction.AnswerFolder(std::nullopt);
    Click(res::IDC_BROWSE_NEW);
    ASSERT_EQ(m_interaction.FolderRequests().size(), 1u);
    EXPECT_EQ(m_interaction.FolderRequests()[0].startFolder, "/hist/a");
    EXPECT_EQ(dlg.m_newEntry, " /hist/a");
    EXPECT_EQ(combo.currentText(), " /hist/a");

    m_interaction.AnswerFolder(m_temp / "picked");
    Click(res::IDC_BROWSE_OLD);
    // A picked path is bound without a leading blank, as it does not come from the list.
    EXPECT_EQ(dlg.m_oldEntry, m_temp / "picked");
    EXPECT_EQ(Combo(res::IDC_OLD_DIR)->currentText().toStdString(), m_temp / "picked");
    EXPECT_EQ(s_lastFolder, m_temp / "picked");

    // The merge button opens at the last pick; a typed but not taken-over text in the
    // new entry is replaced by the refresh.
    QTest::mouseClick(Control(res::IDC_USE_MERGE), Qt::LeftButton, {}, QPoint(5, 5));
    Type(res::IDC_NEW_DIR, "/typed");
    m_interaction.AnswerFolder("/merge/pick");
    Click(res::IDC_BROWSE_MERGE);
    EXPECT_EQ(m_interaction.FolderRequests().back().startFolder, m_temp / "picked");
    EXPECT_EQ(dlg.m_mergeDir, "/merge/pick");
    EXPECT_EQ(Combo(res::IDC_MERGE_DIR)->currentText(), "/merge/pick");
    EXPECT_EQ(combo.currentText(), " /hist/a");
}

// Typing drops the selection, so Browse starts neither in " /hist/a" nor in the typed path but in
// the last folder, here still the current directory.
TEST_F(MainWindowTest, TypingOverAChosenEntryMakesTheTypedTextCount) {
    makeFile(Settings("dirsift.ini"), Keys("dirsift-a", {" /hist/a"}));
    TestCompareDlg& dlg = Open();
    Combo(res::IDC_NEW_DIR)->setCurrentIndex(0);
    Type(res::IDC_NEW_DIR, "/typed/start");
    Click(res::IDC_BROWSE_NEW);
    EXPECT_EQ(m_interaction.FolderRequests().back().startFolder,
              std::filesystem::current_path().string());
    // Takes the inputs over into the bound members, where the typed text must win over the entry
    // chosen before.
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_newEntry, "/typed/start");
}

// Only a choice from the list selects an entry: an edit that happens to spell another
// listed entry is typed text, and leaving the field must not refresh the other inputs.
TEST_F(MainWindowTest, EditingAnEntryIntoAnotherListedOneKeepsWhatWasTyped) {
    MakeTrees();
    makeDir(m_new + "2");
    makeDir(m_temp / "other");
    makeFile(Settings("dirsift.ini"), Keys("dirsift-a", {" " + m_new, " " + m_new + "2"}));
    TestCompareDlg& dlg = Open();
    Type(res::IDC_NEW_DIR, QString::fromStdString(m_new));
    Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
    ClickAndWait(res::IDC_START);
    // The first run has put the folder back as the listed entry at 0, with its blank. Adding "2"
    // at the end of that text gives exactly the entry at 1.
    ASSERT_EQ(Combo(res::IDC_NEW_DIR)->currentText().toStdString(), " " + m_new);

    Type(res::IDC_OLD_DIR, QString::fromStdString(m_temp / "other"));
    QLineEdit* edit = Combo(res::IDC_NEW_DIR)->lineEdit();
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, "2"); // now spells the entry listed at 1
    ClickAndWait(res::IDC_START);
    EXPECT_EQ(dlg.m_newRoot, m_new + "2");
    // Had the edit counted as a choice, the refresh would have put the earlier old folder back
    // over "other".
    EXPECT_EQ(dlg.m_oldRoot, m_temp / "other");
}

// Typing the beginning of a longer listed entry must not complete it (/proj is no /proj-v2).
TEST_F(MainWindowTest, TypingIsNeverCompletedFromTheHistory) {
    MakeTrees();
    const std::string proj = m_temp / "proj";
    makeDir(proj);
    makeDir(proj + "-v2");
    makeFile(Settings("dirsift.ini"), Keys("dirsift-a", {" " + proj + "-v2", " " + proj}));
    TestCompareDlg& dlg = Open();
    dlg.activateWindow();
    // A line edit takes part in completion only while it has the focus, so the window must be
    // active for this test to prove anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QLineEdit* edit = Combo(res::IDC_NEW_DIR)->lineEdit();
    edit->setFocus();
    // Sent key by key, as a user types, since text set from code would not trigger a completion.
    // The text is also the beginning of the first entry, so a completion would add "-v2" and the
    // run would compare the wrong folder.
    QTest::keyClicks(edit, QString::fromStdString(" " + proj));
    Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
    ClickAndWait(res::IDC_START);
    EXPECT_EQ(dlg.m_newRoot, proj);
}

// Each click on the box takes effect at once, on the bound flag as well as on the input and its
// browse button.
TEST_F(MainWindowTest, MergeCheckBoxSwitchesOnlyTheMergeControls) {
    TestCompareDlg& dlg = Open();
    Type(res::IDC_MERGE_DIR, "/m"); // disabled: typing does not reach it
    QWidget* box = Control(res::IDC_USE_MERGE);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dlg.m_useMerge, 1);
    EXPECT_TRUE(Combo(res::IDC_MERGE_DIR)->isEnabled());
    EXPECT_TRUE(Control(res::IDC_BROWSE_MERGE)->isEnabled());
    Type(res::IDC_MERGE_DIR, "/merge");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dlg.m_useMerge, 0);
    EXPECT_FALSE(Combo(res::IDC_MERGE_DIR)->isEnabled());
    EXPECT_FALSE(Control(res::IDC_BROWSE_MERGE)->isEnabled());
    // Unchecking still takes over the typed path and leaves it on display; it only disables the
    // controls.
    EXPECT_EQ(dlg.m_mergeDir, "/merge");
    EXPECT_EQ(Combo(res::IDC_MERGE_DIR)->currentText(), "/merge");
}
