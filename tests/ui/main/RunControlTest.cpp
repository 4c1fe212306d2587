#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"
#include "tests/support/ProcessCounts.h"
#include "ui/main/ResultList.h"
#include "ui/common/TextConversion.h"
#include "ui/main/QuitRequest.h"
#include "ui/main/RunTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

using namespace engine;

namespace {

// Enabled states, in the order of EnabledStates(): Stop, Start, browse new, browse old,
// settings, new combo, old combo, report, list, merge combo, browse merge, check box.
// Far more than the readers take between two checks, far less than a long file.
constexpr long long kBeyondACheck = 1LL << 30;

// Enabled states, in the order of EnabledStates(): Stop, Start, browse new, browse old,
// settings, new combo, old combo, report, list, merge combo, browse merge, check box.
constexpr const char* kIdle = "011111100001";
// Differs from kIdle in the eighth and ninth digits: the report button and the list are on. A
// finished run gives this state even when it found no differences.
constexpr const char* kIdleWithResults = "011111111001";
// Only Stop and the merge check box can be used while a run is going on.
constexpr const char* kRunning = "100000000001";

// The list for the trees of MakeTrees, grouped as changed, added, deleted.
const std::vector<std::string> kAllResults = {"[変更] /sub/changed.c", "[追加] /added.txt",
                                              "[削除] /deleted.txt"};

// What the test does in the middle of the run, at most once. The two stops and the close wait for
// their pass; Quit acts at the first report of a scan or of pass 2.
enum class During { Nothing, StopInNewScan, StopInPass2, Close, Quit };

// One row of the run table: the setup, the action during the run and what must hold afterwards.
// The strings of states are in the order of EnabledStates().
struct RunCase {
    const char* name;
    bool useMerge;
    bool identicalTrees;
    During action;
    const char* runningStates;
    const char* endStates;
    const char* endStatus;
    std::vector<std::string> endList;
    // Whether the run got far enough to report the subdirectory of the old tree.
    bool oldTreeScanned;
    bool closedAtEnd;
};

// Sends SIGTERM to this process and waits until the request has come through the
// signal pipe (the handler may run on another thread, after kill returns).
void RaiseSigterm() {
    bool seen = false;
    // The connection is kept so that it can be cut below: the lambda refers to the local seen and
    // must not be called after this function returns.
    QMetaObject::Connection connection =
        QObject::connect(&QuitRequest::Instance(), &QuitRequest::requested, [&] { seen = true; });
    ::kill(::getpid(), SIGTERM);
    // Each round sleeps until some event arrives, which need not be the signal, hence the loop.
    for (int i = 0; i < 1000 && !seen; ++i) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QObject::disconnect(connection);
    EXPECT_TRUE(seen);
}

// GoogleTest finds this function through the namespace of RunCase, so the two must stay together.
// A failing case is then printed by its name instead of its raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace

class RunTableTest : public MainWindowTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTableTest, ControlsResultsAndStatusFollowTheRun) {
    const RunCase& c = GetParam();
    MakeTrees();
    std::string newDir = c.identicalTrees ? m_temp / "same1" : m_new;
    std::string oldDir = c.identicalTrees ? m_temp / "same2" : m_old;
    if (c.identicalTrees) {
        makeFile(newDir + "/sub/a.txt", "a\n");
        makeFile(oldDir + "/sub/a.txt", "a\n");
    }
    TestCompareDlg& dlg = Open();
    if (c.useMerge) {
        QTest::mouseClick(Control(res::IDC_USE_MERGE), Qt::LeftButton, {}, QPoint(5, 5));
    }
    std::string running;
    int listDuringRun = -1;
    bool acted = false;
    dlg.onProgress = [&](const Progress& progress) {
        const bool atNewScan = progress.pass == RunPass::Scan;
        const bool atPass2 = progress.pass == RunPass::NewAndChanged;
        if (running.empty() && atNewScan) {
            running = EnabledStates();
            listDuringRun = ListCount();
        }
        if (acted || !(atNewScan || atPass2)) {
            return;
        }
        switch (c.action) {
        case During::StopInNewScan:
            acted = atNewScan;
            if (acted) {
                Click(res::IDC_STOP);
            }
            break;
        case During::StopInPass2:
            acted = atPass2;
            if (acted) {
                Click(res::IDC_STOP);
            }
            break;
        case During::Close:
            acted = atPass2;
            if (acted) {
                dlg.close();
                EXPECT_TRUE(dlg.isVisible()) << "a close during a run waits for the run to end";
            }
            break;
        case During::Quit:
            acted = true;
            RaiseSigterm();
            break;
        case During::Nothing:
            break;
        }
    };
    Type(res::IDC_NEW_DIR, QString::fromStdString(newDir));
    Type(res::IDC_OLD_DIR, QString::fromStdString(oldDir));
    ClickAndWait(res::IDC_START);

    EXPECT_EQ(running, c.runningStates);
    EXPECT_EQ(listDuringRun, 0);
    EXPECT_TRUE(m_interaction.Messages().empty());
    EXPECT_EQ(dlg.isVisible(), !c.closedAtEnd);
    if (c.closedAtEnd) {
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(EnabledStates(), c.endStates);
    EXPECT_EQ(Status()->text().toStdString(), c.endStatus);
    EXPECT_EQ(ListEntries(), c.endList);
    bool oldScanned = false;
    for (const Progress& progress : dlg.progress) {
        // Its subdirectory is reported only when the old root has been searched.
        oldScanned = oldScanned || progress == Progress{RunPass::Scan, oldDir + "/sub"};
    }
    EXPECT_EQ(oldScanned, c.oldTreeScanned);
}

// The fields are given by position, in the order of RunCase. With the merge box ticked the tenth
// and eleventh digits are 1 during the run and after it, so a run leaves these controls alone. A
// stop goes back to kIdle, while a close or a quit request ends with the states and the status of
// a finished run but an empty list.
INSTANTIATE_TEST_SUITE_P(
    RunControl, RunTableTest,
    ::testing::Values(RunCase{"normal", false, false, During::Nothing, kRunning, kIdleWithResults,
                              "検索終了", kAllResults, true, false},
                      RunCase{"merge controls untouched", true, false, During::Nothing,
                              "100000000111", "011111111111", "検索終了", kAllResults, true, false},
                      RunCase{"no differences",
                              false,
                              true,
                              During::Nothing,
                              kRunning,
                              kIdleWithResults,
                              "検索終了",
                              {},
                              true,
                              false},
                      RunCase{"stop while the new tree is scanned",
                              false,
                              false,
                              During::StopInNewScan,
                              kRunning,
                              kIdle,
                              "中止しました",
                              {},
                              false,
                              false},
                      RunCase{"stop in pass 2",
                              false,
                              false,
                              During::StopInPass2,
                              kRunning,
                              kIdle,
                              "中止しました",
                              {},
                              true,
                              false},
                      // The close ends the run as the quit request does, then the window.
                      RunCase{"close during the run",
                              false,
                              false,
                              During::Close,
                              kRunning,
                              kIdleWithResults,
                              "検索終了",
                              {},
                              true,
                              true},
                      // The flag stays clear: the run ends as finished, with what it found before.
                      RunCase{"quit request winds the run down",
                              false,
                              false,
                              During::Quit,
                              kRunning,
                              kIdleWithResults,
                              "検索終了",
                              {},
                              false,
                              true}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names: "stop in pass 2"
        // becomes "stop_in_pass_2". The results must differ from case to case.
        std::string name = info.param.name;
        for (char& ch : name) {
            // isalnum is undefined for negative values, so the character goes through unsigned
            // char first.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

// A file pair far too long to compare through in the test's time: while its bytes are
// read no further progress comes, yet the status line names the file (the report held
// back until the window took the one before is handed over inside the file); Stop ends
// the compare of that one file, and the stopped run lists nothing.
TEST_F(MainWindowTest, StatusNamesTheFileBeingReadAndStopEndsItsCompare) {
    for (const std::string& side : {m_new, m_old}) {
        makeDir(side + "/sub");
        makeSparseFile(side + "/big", 256LL << 30);
    }
    const Progress readingBig{RunPass::NewAndChanged, "/big"};
    for (unsigned jobs : {1u, 4u}) {
        TestCompareDlg& dlg = Open();
        dlg.m_jobs = jobs;
        bool shownWhileReading = false;
        long long stoppedAt = -1;
        dlg.onProgress = [&](const Progress& progress) {
            if (progress != readingBig) {
                return;
            }
            // Once the run goes on into the file.
            QTimer::singleShot(0, &dlg, [&] {
                shownWhileReading = QTest::qWaitFor(
                    [&] { return Status()->text() == "Pass 2: 新規・更新ファイル検索\n /big"; });
                stoppedAt = BytesRead();
                Click(res::IDC_STOP);
            });
        };
        Type(res::IDC_NEW_DIR, QString::fromStdString(m_new));
        Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
        ClickAndWait(res::IDC_START);
        // Ended at the readers' next check, not at the end of 256 GiB.
        EXPECT_LT(BytesRead() - stoppedAt, kBeyondACheck) << jobs << " readers";
        EXPECT_TRUE(shownWhileReading) << jobs;
        EXPECT_EQ(dlg.progress.back(), readingBig) << jobs;
        EXPECT_EQ(Status()->text().toStdString(), "中止しました");
        EXPECT_EQ(ListCount(), 0);
        EXPECT_EQ(EnabledStates(), kIdle);
    }
}

TEST_F(MainWindowTest, OpensWithTheInitialStates) {
    TestCompareDlg& dlg = Open();
    EXPECT_EQ(dlg.windowTitle(), "DirSift");
    EXPECT_EQ(EnabledStates(), kIdle);
    EXPECT_EQ(Status()->text(), "");
    EXPECT_FALSE(dlg.windowIcon().isNull());
    EXPECT_FALSE(dlg.acceptDrops());
    EXPECT_EQ(dlg.m_patterns, std::vector<std::string>{"*"});
    EXPECT_EQ(dlg.m_reportFile, Settings("Result.txt"));
    for (int id : {res::IDC_NEW_DIR, res::IDC_OLD_DIR, res::IDC_MERGE_DIR}) {
        EXPECT_EQ(Combo(id)->currentText(), "");
        // Index -1 means that no entry of the history is preselected.
        EXPECT_EQ(Combo(id)->currentIndex(), -1);
    }
}

// The pass title, then the path on a line of its own (a label breaks lines at "\n" only).
TEST(RunTextsTest, StatusLineWordsEachPass) {
    // The scan carries a full path, which starts its line directly; passes 2 and 3 carry a path
    // relative to the roots and put a blank in front. The starting pass shows nothing.
    const struct {
        Progress progress;
        const char* shown;
    } cases[] = {
        {{RunPass::Starting, ""}, ""},
        {{RunPass::Scan, "/new/sub"}, "Pass 1: ディレクトリ検索\n/new/sub"},
        {{RunPass::NewAndChanged, "/sub/a.c"}, "Pass 2: 新規・更新ファイル検索\n /sub/a.c"},
        // As the result list shows them: a byte that is no character, a line feed that
        // would push the rest of the name out of the two-line label, a bidi control.
        {{RunPass::Deleted, "/\xff.c"}, "Pass 3: 削除ファイル検索\n /\\xff.c"},
        {{RunPass::NewAndChanged, "/x\ny.c"}, "Pass 2: 新規・更新ファイル検索\n /x\\ny.c"},
        {{RunPass::Scan, "/new/\u202Ec.exe"}, "Pass 1: ディレクトリ検索\n/new/\\u202Ec.exe"},
    };
    for (const auto& c : cases) {
        const QString shown = ui::ProgressText(c.progress);
        EXPECT_EQ(ui::TextBytes(shown), c.shown) << c.progress.path;
    }
}

TEST_F(MainWindowTest, QuitRequestWhileIdleClosesTheWindow) {
    TestCompareDlg& dlg = Open();
    RaiseSigterm();
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(MainWindowTest, RefusedStartsShowOneErrorBoxAndChangeNothing) {
    MakeTrees();
    makeFile(m_temp / "plain-file", "x");
    makeFile(m_temp / "cut.zip", "PK\x03\x04" "cut short");
    TestCompareDlg& dlg = Open();
    Type(res::IDC_NEW_DIR, QString::fromStdString(m_new));
    Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
    ClickAndWait(res::IDC_START);
    ASSERT_EQ(ListEntries(), kAllResults);
    const std::string history = readFile(Settings("dirsift.ini"));

    const struct {
        std::string newText, oldText, message;
    } cases[] = {
        {"", "", "ディレクトリを指定してください"},
        {"", m_old, "ディレクトリを指定してください"},
        {m_temp / "missing", m_old, "ディレクトリを指定してください"},
        {m_new, m_temp / "plain-file", "ディレクトリを指定してください"},
        {m_new, " " + m_new + "/", "新旧ディレクトリが同じです"},
        {m_new, m_temp / "cut.zip",
         "アーカイブを読めません: Truncated ZIP file header\n" + (m_temp / "cut.zip")},
    };
    size_t shown = 0;
    for (const auto& c : cases) {
        Type(res::IDC_NEW_DIR, QString::fromStdString(c.newText));
        Type(res::IDC_OLD_DIR, QString::fromStdString(c.oldText));
        const size_t reports = dlg.progress.size();
        ClickAndWait(res::IDC_START);
        ASSERT_EQ(m_interaction.Messages().size(), ++shown) << c.newText << " | " << c.oldText;
        const auto& box = m_interaction.Messages().back();
        EXPECT_EQ(box.text.toStdString(), c.message);
        EXPECT_EQ(box.caption, "DirSift");
        EXPECT_EQ(box.icon, ui::MessageIcon::Error);
        EXPECT_EQ(box.buttons, ui::MessageButtons::Ok);
        EXPECT_EQ(dlg.progress.size(), reports) << "no run";
        EXPECT_EQ(EnabledStates(), kIdleWithResults);
        EXPECT_EQ(ListEntries(), kAllResults);
        EXPECT_EQ(Status()->text(), "検索終了");
        EXPECT_EQ(readFile(Settings("dirsift.ini")), history);
    }
}

TEST_F(MainWindowTest, PastedPathOfFiveThousandCharactersIsRefusedBeforeAnyRun) {
    MakeTrees();
    TestCompareDlg& dlg = Open();
    Combo(res::IDC_NEW_DIR)->lineEdit()->setText(QString(5000, QLatin1Char('a')));
    Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
    ClickAndWait(res::IDC_START);
    ASSERT_EQ(m_interaction.Messages().size(), 1u);
    EXPECT_TRUE(m_interaction.Messages()[0].text.contains("4096"));
    EXPECT_TRUE(dlg.progress.empty()) << "no run";
    EXPECT_EQ(EnabledStates(), kIdle);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Settings("dirsift.ini"))));
}

TEST_F(MainWindowTest, StartPromotesBothRootsEvenWhenTheRunIsStopped) {
    MakeTrees();
    TestCompareDlg& dlg = Open();
    dlg.onProgress = [&](const Progress& progress) {
        if (progress.pass == RunPass::Scan) {
            Click(res::IDC_STOP);
        }
    };
    Type(res::IDC_NEW_DIR, QString::fromStdString(m_new + "/ "));
    Type(res::IDC_OLD_DIR, QString::fromStdString("  " + m_old));
    ClickAndWait(res::IDC_START);
    EXPECT_EQ(Status()->text(), "中止しました");
    EXPECT_EQ(readFile(Settings("dirsift.ini")),
              "[dirsift-a]\n0= " + m_new + "\n[dirsift-b]\n0= " + m_old + "\n");
    EXPECT_EQ(Combo(res::IDC_NEW_DIR)->currentText().toStdString(), " " + m_new);
    EXPECT_EQ(Combo(res::IDC_OLD_DIR)->currentText().toStdString(), " " + m_old);
}

TEST_F(MainWindowTest, SecondRunEmptiesTheListAtOnceAndShowsOnlyItsOwnResults) {
    MakeTrees();
    TestCompareDlg& dlg = Open();
    Type(res::IDC_NEW_DIR, QString::fromStdString(m_new));
    Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
    ClickAndWait(res::IDC_START);
    ASSERT_EQ(ListEntries(), kAllResults);
    int listAtFirstStatus = -1;
    dlg.onProgress = [&](const Progress&) {
        if (listAtFirstStatus < 0) {
            listAtFirstStatus = ListCount();
        }
    };
    Type(res::IDC_NEW_DIR, QString::fromStdString(m_old));
    Type(res::IDC_OLD_DIR, QString::fromStdString(m_new));
    ClickAndWait(res::IDC_START);
    EXPECT_EQ(listAtFirstStatus, 0);
    EXPECT_EQ(ListEntries(),
              (std::vector<std::string>{"[変更] /sub/changed.c", "[追加] /deleted.txt",
                                        "[削除] /added.txt"}));
}

// Return and Escape never end the program: Return in a folder field is Start, Escape is
// Stop during a run and nothing otherwise.
TEST_F(MainWindowTest, ReturnInAFolderFieldStartsAndEscapeNeverCloses) {
    MakeTrees();
    TestCompareDlg& dlg = Open();
    Type(res::IDC_NEW_DIR, QString::fromStdString(m_new));
    Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
    QTest::keyClick(Combo(res::IDC_OLD_DIR)->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ListCount(), 0) << "Escape starts nothing";
    QTest::keyClick(Combo(res::IDC_NEW_DIR)->lineEdit(), Qt::Key_Return);
    WaitForWork();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ListEntries(), kAllResults);
    EXPECT_EQ(Status()->text(), "検索終了");
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(Control(res::IDC_USE_MERGE), Qt::Key(key));
        QTest::keyClick(&dlg, Qt::Key(key));
        EXPECT_TRUE(dlg.isVisible()) << key;
        EXPECT_EQ(ListCount(), 3) << key;
    }
}

TEST_F(MainWindowTest, EscapeDuringARunStopsIt) {
    MakeTrees();
    TestCompareDlg& dlg = Open();
    dlg.onProgress = [&](const Progress&) {
        if (dlg.progress.size() == 1) {
            QTest::keyClick(Control(res::IDC_STOP), Qt::Key_Escape);
        }
    };
    Type(res::IDC_NEW_DIR, QString::fromStdString(m_new));
    Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
    QTest::keyClick(Combo(res::IDC_OLD_DIR)->lineEdit(), Qt::Key_Return);
    WaitForWork();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Status()->text(), "中止しました");
    EXPECT_EQ(EnabledStates(), kIdle);
}

TEST_F(MainWindowTest, CommandLineFillsAllThreeEntriesAndRunsAtOnce) {
    MakeTrees();
    makeDir(m_temp / "merge");
    TestCompareDlg& dlg = Open();
    EXPECT_TRUE(CompareWith({m_new, m_old, m_temp / "merge"}));
    EXPECT_EQ(ListEntries(),
              (std::vector<std::string>{"[変更] /sub/changed.c  (マージ: なし)",
                                        "[追加] /added.txt  (マージ: なし)",
                                        "[削除] /deleted.txt  (マージ: 新と同じ)"}));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(Control(res::IDC_USE_MERGE))->isChecked());
    EXPECT_EQ(Combo(res::IDC_MERGE_DIR)->currentText().toStdString(), m_temp / "merge");
    EXPECT_EQ(EnabledStates(), "011111111111");
}

// The command line's comparison, started before the window was built, is followed: the
// window shows its results and makes no run of its own (none that the test watches).
// An early run of other readers is not the one Start would make, and is dropped.
TEST_F(MainWindowTest, CommandLineRunStartedBeforeTheWindowIsFollowedWhenItIsTheSameRun) {
    MakeTrees();
    for (unsigned earlyJobs : {0u, 3u}) {
        TestCompareDlg& dlg = Open();
        EXPECT_EQ(CompareWith({m_new, m_old}, EarlyRun(earlyJobs)), RunOutcome::Completed);
        EXPECT_EQ(ListEntries(), kAllResults) << earlyJobs;
        EXPECT_EQ(Status()->text(), "検索終了");
        EXPECT_EQ(EnabledStates(), kIdleWithResults);
        EXPECT_EQ(dlg.progress.empty(), earlyJobs == 0) << earlyJobs;
        EXPECT_EQ(readFile(Settings("dirsift.ini")),
                  "[dirsift-a]\n0= " + m_new + "\n[dirsift-b]\n0= " + m_old + "\n");
    }
    // With a merge folder too, when the early run looks it up as well.
    const std::string merge = m_temp / "merge";
    TestCompareDlg& dlg = Open();
    EXPECT_EQ(CompareWith({m_new, m_old, merge}, EarlyRun(0, merge)), RunOutcome::Completed);
    EXPECT_TRUE(dlg.progress.empty()) << "the early run is followed";
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{"/sub/changed.c", "/added.txt",
                                                       "/deleted.txt"}));
    EXPECT_EQ(resultlist::Entry(*List(), 0).merge, MergeFact{MergeState::Missing});
}

// While the window follows a run that is reading a long file, its status line names the
// file, Stop ends the run in the middle of the file, and a close ends it too and then
// closes the window; neither lists anything.
TEST_F(MainWindowTest, StopAndCloseEndAFollowedRunInTheMiddleOfAFile) {
    for (const std::string& side : {m_new, m_old}) {
        makeSparseFile(side + "/big", 256LL << 30);
    }
    for (During action : {During::StopInPass2, During::Close}) {
        TestCompareDlg& dlg = Open();
        bool shownWhileReading = false;
        long long endedAt = -1;
        // Once the window follows the run.
        QTimer::singleShot(0, &dlg, [&] {
            shownWhileReading = QTest::qWaitFor(
                [&] { return Status()->text() == "Pass 2: 新規・更新ファイル検索\n /big"; });
            endedAt = BytesRead();
            action == During::Close ? void(dlg.close()) : Click(res::IDC_STOP);
        });
        const std::optional<RunOutcome> outcome = CompareWith({m_new, m_old}, EarlyRun(0));
        EXPECT_LT(BytesRead() - endedAt, kBeyondACheck) << "in the middle of the file";
        EXPECT_TRUE(shownWhileReading);
        EXPECT_TRUE(dlg.progress.empty()) << "no run of its own";
        EXPECT_EQ(ListCount(), 0);
        if (action == During::Close) {
            EXPECT_EQ(outcome, RunOutcome::Interrupted);
            EXPECT_FALSE(dlg.isVisible());
        } else {
            EXPECT_EQ(outcome, RunOutcome::Stopped);
            EXPECT_EQ(Status()->text(), "中止しました");
            EXPECT_EQ(EnabledStates(), kIdle);
        }
    }
}

// Start returns while the run waits at its first report for the window's thread to serve
// it (the test's host holds it there); meanwhile a second Start (as the Return key of a
// folder field would give) and すべてマージ on the last run's merge folder make nothing,
// Stop ends the run, and its end, once, sets the window.
TEST_F(MainWindowTest, StartReturnsDuringTheRunAndNothingElseStartsMeanwhile) {
    MakeTrees();
    TestCompareDlg& dlg = Open();
    ASSERT_EQ(CompareWith({m_new, m_old, m_temp / "merge"}), RunOutcome::Completed);
    ASSERT_TRUE(Button(res::IDC_MERGE_ALL)->isEnabled());
    QSignalSpy ended(&dlg, &CCompareDlg::comparisonEnded);
    dlg.progress.clear();
    Click(res::IDC_START);
    EXPECT_TRUE(dlg.Work().IsRunning());
    EXPECT_TRUE(dlg.progress.empty()) << "Start returned before the run's first report was served";
    EXPECT_EQ(EnabledStates(), "100000000111");
    dlg.OnStart();
    dlg.OnMergeAll();
    EXPECT_EQ(dlg.runsMade, 2);
    EXPECT_TRUE(m_interaction.Messages().empty()) << "no question of a tree merge";
    Click(res::IDC_STOP);
    WaitForWork();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(Status()->text(), "中止しました");
    EXPECT_EQ(EnabledStates(), "011111100111");
    EXPECT_FALSE(Button(res::IDC_MERGE_ALL)->isEnabled());
    EXPECT_EQ(ListCount(), 0);
}
