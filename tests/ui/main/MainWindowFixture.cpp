/*
 * Runs the real main window for tests: controls are found by resource number, driven with
 * synthetic mouse and key events, and read back as plain strings and counts. The constructor
 * points the settings variable at a temporary directory, and settings a test prepares must be
 * written before Open. The runs and tree merges that the window starts work on other threads and
 * block at each report until the window's thread has served it, so WaitForWork keeps the event
 * loop turning while it waits.
 */
#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/TextConversion.h"
#include "ui/main/ResultList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

using namespace engine;

std::unique_ptr<BackgroundRun> TestCompareDlg::StartRun(RunRequest request) {
    ++runsMade;
    return std::make_unique<BackgroundRun>(std::move(request), [this](const Progress& report) {
        // The blocking connection keeps the report alive while the window's thread reads it, which
        // is what lets the inner lambda hold it by reference. A merely queued call could run after
        // the report is gone.
        QMetaObject::invokeMethod(
            this,
            [this, &report] {
                // Kept first, so onProgress finds its own report at progress.back().
                progress.push_back(report);
                if (onProgress) {
                    onProgress(report);
                }
            },
            Qt::BlockingQueuedConnection);
    });
}

std::unique_ptr<treemerge::BackgroundTreeMerge>
TestCompareDlg::StartTreeMerge(const RunResult& run, bool dryRun) {
    return std::make_unique<treemerge::BackgroundTreeMerge>(
        run, dryRun, [this, dryRun](const treemerge::EntryResult& entry) {
            QMetaObject::invokeMethod(
                this,
                [this, &entry, dryRun] {
                    // Called for a dry run too; a test that counts the files really merged has to
                    // look at dryRun.
                    if (onMerged) {
                        onMerged(entry, dryRun);
                    }
                },
                Qt::BlockingQueuedConnection);
        });
}

platform::MergeCopyCalls TestCompareDlg::BatchCopyCalls() {
    platform::MergeCopyCalls calls;
    // onBatchStep is looked up at each step, so it can be set after the calls were handed out.
    // While it is empty, each step gets 0.
    calls.atStep = [this](platform::MergeStep step) { return onBatchStep ? onBatchStep(step) : 0; };
    return calls;
}

// m_temp is declared before the paths in the class, so its directory is ready when they are built
// from it.
MainWindowTest::MainWindowTest()
    : m_settings(m_temp / "settings"), m_new(m_temp / "new"), m_old(m_temp / "old") {
    UseSettingsDir(m_settings);
}

MainWindowTest::~MainWindowTest() {
    // The test's run waits for the window's thread at each report: a window destroyed
    // under it would wait for the run for ever.
    if (m_dlg && m_dlg->Work().IsRunning()) {
        ADD_FAILURE() << "the test left the window's work running; wait for its end";
        m_dlg->OnStop();
        WaitForWork();
    }
    // Destroyed by hand while the settings variable still names the test's directory.
    m_dlg.reset();
    ::unsetenv("DIRSIFT_CONFIG_DIR");
}

void MainWindowTest::UseSettingsDir(const std::string& dir) {
    m_settings = dir;
    ::setenv("DIRSIFT_CONFIG_DIR", dir.c_str(), 1);
}

TestCompareDlg& MainWindowTest::Open() {
    // On a second call the new window is built before the old one is destroyed.
    m_dlg = std::make_unique<TestCompareDlg>();
    m_dlg->show();
    return *m_dlg;
}

QWidget* MainWindowTest::Control(int id) const {
    QWidget* widget = ui::FindControl(*m_dlg, id);
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

QPushButton* MainWindowTest::Button(int id) const {
    return qobject_cast<QPushButton*>(Control(id));
}

QComboBox* MainWindowTest::Combo(int id) const {
    return qobject_cast<QComboBox*>(Control(id));
}

QLabel* MainWindowTest::Status() const {
    return qobject_cast<QLabel*>(Control(res::IDC_STATUS));
}

QListView* MainWindowTest::List() const {
    return qobject_cast<QListView*>(Control(res::IDC_RESULT_LIST));
}

int MainWindowTest::ListCount() const {
    return List()->model()->rowCount();
}

QModelIndex MainWindowTest::ListRow(int row) const {
    return List()->model()->index(row, 0);
}

void MainWindowTest::SelectListRow(int row) {
    if (row < 0) {
        // Selection and current index are separate in Qt: clearing the selection alone would leave
        // a current row behind.
        List()->clearSelection();
        List()->setCurrentIndex(QModelIndex());
        return;
    }
    List()->setCurrentIndex(ListRow(row));
}

std::string MainWindowTest::EnabledStates() const {
    std::string states;
    for (int id :
         {res::IDC_STOP, res::IDC_START, res::IDC_BROWSE_NEW, res::IDC_BROWSE_OLD,
          res::IDC_SETTINGS, res::IDC_NEW_DIR, res::IDC_OLD_DIR, res::IDC_REPORT,
          res::IDC_RESULT_LIST, res::IDC_MERGE_DIR, res::IDC_BROWSE_MERGE, res::IDC_USE_MERGE}) {
        // With Stop alone disabled the result is 011111111111.
        states += Control(id)->isEnabled() ? '1' : '0';
    }
    return states;
}

std::vector<std::string> MainWindowTest::ListEntries() const {
    std::vector<std::string> entries;
    for (int i = 0; i < resultlist::Count(*List()); ++i) {
        entries.push_back(ui::TextBytes(List()->model()->data(ListRow(i)).toString()));
    }
    return entries;
}

std::vector<std::string> MainWindowTest::ListedPaths() const {
    std::vector<std::string> paths;
    for (int i = 0; i < resultlist::Count(*List()); ++i) {
        paths.push_back(resultlist::Entry(*List(), i).relPath);
    }
    return paths;
}

std::vector<std::string> MainWindowTest::ComboEntries(int id) const {
    std::vector<std::string> entries;
    QComboBox* combo = Combo(id);
    for (int i = 0; i < combo->count(); ++i) {
        entries.push_back(ui::TextBytes(combo->itemText(i)));
    }
    return entries;
}

void MainWindowTest::Type(int comboId, const QString& text) {
    QLineEdit* edit = Combo(comboId)->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, text);
}

void MainWindowTest::Click(int id) {
    QTest::mouseClick(Button(id), Qt::LeftButton);
}

// The click must have started the work by the time it returns; otherwise the wait finds nothing
// running and ends at once.
void MainWindowTest::ClickAndWait(int id) {
    Click(id);
    WaitForWork();
}

// Only a fault makes a test's small trees take a minute.
void MainWindowTest::WaitForWork() {
    // A timeout ends only this function; the caller goes on with the failure recorded.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_dlg->Work().IsRunning(); }, 60'000));
}

std::optional<RunOutcome> MainWindowTest::CompareWith(const std::vector<std::string>& dirs,
                                                      std::unique_ptr<BackgroundRun> early) {
    if (!m_dlg->StartWith(dirs, std::move(early))) {
        return std::nullopt;
    }
    WaitForWork();
    return m_dlg->LastOutcome();
}

void MainWindowTest::MakeTrees() {
    // Equal on both sides, so this file is not among the three entries a comparison lists.
    makeFile(m_new + "/same.txt", "same\n");
    makeFile(m_old + "/same.txt", "same\n");
    makeFile(m_new + "/sub/changed.c", "int a = 2;\n");
    makeFile(m_old + "/sub/changed.c", "int a = 1;\n");
    makeFile(m_new + "/added.txt", "new\n");
    makeFile(m_old + "/deleted.txt", "old\n");
}

std::unique_ptr<BackgroundRun> MainWindowTest::EarlyRun(unsigned jobs,
                                                        const std::string& merge) const {
    RunRequest request{{m_new, m_old}, {"*"}, jobs};
    if (!merge.empty()) {
        request.roots.push_back(merge);
    }
    // No report callback is given, so this run does not stop for the window's thread.
    return std::make_unique<BackgroundRun>(std::move(request));
}
