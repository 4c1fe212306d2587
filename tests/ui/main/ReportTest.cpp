/*
 * Drives the report command of the main window from end to end: a test lays out two trees, opens
 * the window, runs a comparison and clicks the report button, then checks Result.txt as one whole
 * string, so a change in order, blank lines or headings fails it. The recorded interaction shows
 * which file went to the desktop and which message boxes came up. Trees, settings folder and
 * environment are prepared before the window opens. One further test covers the pattern dialog of
 * the settings button.
 */
#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"
#include "ui/common/Translations.h"

#include <QApplication>
#include <QListView>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace engine;

class ReportTest : public MainWindowTest {
protected:
    // Needs an open window. It returns only after the wait that follows Start, so callers can
    // check the list or click the report button at once.
    void Run(const std::string& newDir, const std::string& oldDir) {
        Type(res::IDC_NEW_DIR, QString::fromStdString(newDir));
        Type(res::IDC_OLD_DIR, QString::fromStdString(oldDir));
        ClickAndWait(res::IDC_START);
    }
};

TEST_F(ReportTest, WritesResultTxtInTheSettingsDirectoryAndHandsItToTheDesktop) {
    MakeTrees();
    // A second file that only the new tree has, so the added group shows its order with two
    // entries.
    makeFile(m_new + "/sub/more.c", "x\n");
    Open();
    Run(m_new, m_old);
    Click(res::IDC_REPORT);
    EXPECT_EQ(readFile(Settings("Result.txt")),
              "新ディレクトリ : " + m_new + "\n旧ディレクトリ : " + m_old +
                  "\n\n[変更]\n\n/sub/changed.c\n\n[追加]\n\n/added.txt\n/sub/more.c\n\n[削除]\n\n"
                  "/deleted.txt\n");
    EXPECT_EQ(m_interaction.OpenedFiles(), std::vector<std::string>{Settings("Result.txt")});
    EXPECT_TRUE(m_interaction.Messages().empty());
}

TEST_F(ReportTest, RunWithoutDifferencesGivesTheHeadingsOnly) {
    makeFile(m_new + "/a", "same");
    makeFile(m_old + "/a", "same");
    Open();
    // The root is typed with a trailing slash, yet the report is expected to name it without one.
    Run(m_new + "/", m_old);
    Click(res::IDC_REPORT);
    // A heading is followed by a blank line, its paths one per line, and a blank line before the
    // next heading. With no paths that leaves three line feeds between headings, and two after the
    // last one.
    EXPECT_EQ(readFile(Settings("Result.txt")), "新ディレクトリ : " + m_new +
                                                    "\n旧ディレクトリ : " + m_old +
                                                    "\n\n[変更]\n\n\n[追加]\n\n\n[削除]\n\n");
}

// A file that cannot be read (a write-only file of sysfs, which root cannot read
// either) is listed under its own tag after the three groups, and the report gains a
// fourth heading for it.
TEST_F(ReportTest, FilesThatCannotBeReadHaveAGroupOfTheirOwn) {
    MakeTrees();
    // The name exists in both trees, so the entry cannot count as added or deleted.
    makeFile(m_old + "/locked", "x");
    ASSERT_EQ(::symlink("/sys/bus/cpu/uevent", (m_new + "/locked").c_str()), 0);
    Open();
    Run(m_new, m_old);
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"[変更] /sub/changed.c", "[追加] /added.txt",
                                                       "[削除] /deleted.txt", "[不可] /locked"}));
    // Rows count from 0, so 3 is the fourth entry, the unreadable one.
    SelectListRow(3);
    EXPECT_EQ(m_dlg->SelectedResult()->kind, ResultKind::Unreadable);
    Click(res::IDC_REPORT);
    EXPECT_EQ(readFile(Settings("Result.txt")),
              "新ディレクトリ : " + m_new + "\n旧ディレクトリ : " + m_old +
                  "\n\n[変更]\n\n/sub/changed.c\n\n[追加]\n\n/added.txt\n\n[削除]\n\n"
                  "/deleted.txt\n\n[不可]\n\n/locked\n");
}

TEST_F(ReportTest, RefusedStartKeepsTheRootsOfTheListedRunInTheReport) {
    MakeTrees();
    Open();
    Run(m_new, m_old);
    // The field now names a missing folder while the list still shows the first run; the report
    // must take its roots from that run, not from the fields.
    Run(m_temp / "missing", m_old);
    ASSERT_EQ(m_interaction.Messages().size(), 1u) << "the refusal";
    Click(res::IDC_REPORT);
    EXPECT_EQ(readFile(Settings("Result.txt")),
              "新ディレクトリ : " + m_new + "\n旧ディレクトリ : " + m_old +
                  "\n\n[変更]\n\n/sub/changed.c\n\n[追加]\n\n/added.txt\n\n[削除]\n\n"
                  "/deleted.txt\n");
}

TEST_F(ReportTest, UnwritableSettingsDirectoryLosesTheHistoryQuietlyAndReportsTheReport) {
    MakeTrees();
    makeFile(m_temp / "regular-file", "x");
    // A path below a regular file fails with ENOTDIR, which is no matter of permissions; its text
    // ends the message checked below.
    UseSettingsDir(m_temp / "regular-file/settings"); // cannot be created, not even by root
    Open();
    Run(m_new, m_old);
    EXPECT_TRUE(m_interaction.Messages().empty()) << "a history write failure says nothing";
    EXPECT_EQ(ListCount(), 3);
    // The history entry, shown with a leading space, is in the combo box although it could not be
    // saved.
    EXPECT_EQ(ComboEntries(res::IDC_NEW_DIR), std::vector<std::string>{" " + m_new});

    Click(res::IDC_REPORT);
    ASSERT_EQ(m_interaction.Messages().size(), 1u);
    const auto& box = m_interaction.Messages()[0];
    EXPECT_TRUE(box.text.contains(QString::fromStdString(Settings("Result.txt"))));
    EXPECT_TRUE(box.text.endsWith("\nNot a directory")) << box.text.toStdString();
    EXPECT_EQ(box.caption, "DirSift");
    EXPECT_EQ(box.icon, ui::MessageIcon::Error);
    EXPECT_TRUE(m_interaction.OpenedFiles().empty()) << "nothing handed to the desktop";
}

TEST_F(MainWindowTest, SettingsOpensThePatternDialogModally) {
    TestCompareDlg& dlg = Open();
    QString caption;
    // Queued before the click, because the modal dialog holds up Click until it is closed; the
    // timer fires while the dialog is open. If no modal window is up then, caption stays empty and
    // the check below fails.
    QTimer::singleShot(0, [&caption] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            caption = modal->windowTitle();
            modal->close();
        }
    });
    Click(res::IDC_SETTINGS);
    EXPECT_EQ(caption, "拡張子登録");
    EXPECT_EQ(dlg.m_patterns, std::vector<std::string>{"*"}) << "cancelled: nothing changed";
    EXPECT_TRUE(dlg.isVisible());
}

// Without one folder for everything, the report is state, not a setting: it goes to
// $XDG_STATE_HOME/dirsift, and a report an earlier version left among the settings moves
// there when the window opens. Its text is a file format: the same in every language.
TEST_F(ReportTest, TheReportLivesInTheStateDirectoryWhateverTheLanguage) {
    MakeTrees();
    ::unsetenv("DIRSIFT_CONFIG_DIR");
    const std::string state = m_temp / "state";
    const std::string config = m_temp / "config";
    const char* savedState = std::getenv("XDG_STATE_HOME");
    // Copied at once, since a later setenv may invalidate the pointer from getenv; a null pointer
    // must not reach std::string.
    const std::string previousState = savedState ? savedState : "";
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    makeFile(config + "/dirsift/Result.txt", "the last report\n");
    ::setenv("DIRSIFT_LANG", "en", 1);
    {
        // Has to outlive the window, which is opened and destroyed inside this block.
        ui::InterfaceLanguage english(*qApp, ui::InterfaceLocale(), DIRSIFT_TRANSLATIONS_DIR);
        TestCompareDlg& dlg = Open();
        EXPECT_EQ(dlg.m_reportFile, state + "/dirsift/Result.txt");
        EXPECT_EQ(readFile(state + "/dirsift/Result.txt"), "the last report\n");
        EXPECT_FALSE(std::filesystem::exists(config + "/dirsift/Result.txt"));
        Run(m_new, m_old);
        Click(res::IDC_REPORT);
        // The headings stay Japanese under the English interface, and the new report replaces the
        // moved one instead of being appended to it.
        EXPECT_EQ(readFile(state + "/dirsift/Result.txt"),
                  "新ディレクトリ : " + m_new + "\n旧ディレクトリ : " + m_old +
                      "\n\n[変更]\n\n/sub/changed.c\n\n[追加]\n\n/added.txt\n\n[削除]\n\n"
                      "/deleted.txt\n");
        EXPECT_EQ(m_interaction.OpenedFiles(),
                  std::vector<std::string>{state + "/dirsift/Result.txt"});
        EXPECT_FALSE(std::filesystem::exists(config + "/dirsift/Result.txt"));
        // The fixture owns the window, so without this reset it would live on after the block has
        // destroyed english.
        m_dlg.reset();
    }
    ::unsetenv("DIRSIFT_LANG");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("XDG_STATE_HOME", previousState.c_str(), 1);
}
