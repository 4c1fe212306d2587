#pragma once

#include "tests/support/TempDir.h"
#include "tests/ui/support/ScriptedInteraction.h"
#include "ui/main/CCompareDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListView;
class QModelIndex;
class QPushButton;

// The main window as a test drives it: every progress report of a run that its Start
// makes is kept and seen by onProgress on the window's thread while the run waits for
// it, so a test can act at a chosen point of a run.
class TestCompareDlg : public CCompareDlg {
public:
    std::function<void(const engine::Progress&)> onProgress;
    std::vector<engine::Progress> progress;
    // Each file a tree merge has done, seen on the window's thread while the merge waits.
    std::function<void(const treemerge::EntryResult&, bool dryRun)> onMerged;
    // How many runs the window's Start made.
    int runsMade = 0;
    // Each step of each file of a copy of several files, on the copy's thread.
    std::function<int(platform::MergeStep)> onBatchStep;

protected:
    std::unique_ptr<engine::BackgroundRun> StartRun(engine::RunRequest request) override;
    std::unique_ptr<treemerge::BackgroundTreeMerge> StartTreeMerge(const engine::RunResult& run,
                                                                   bool dryRun) override;
    platform::MergeCopyCalls BatchCopyCalls() override;
};

// A fresh settings directory and scripted answers for every test; the window is opened
// by Open, so a test can prepare the settings first.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    std::string Settings(const std::string& name) const { return m_settings + "/" + name; }
    void UseSettingsDir(const std::string& dir);
    TestCompareDlg& Open();

    QWidget* Control(int id) const;
    QPushButton* Button(int id) const;
    QComboBox* Combo(int id) const;
    QLabel* Status() const;
    QListView* List() const;
    int ListCount() const;
    QModelIndex ListRow(int row) const;
    // Selects the row as a click does; -1 selects nothing.
    void SelectListRow(int row);

    // "1" or "0" per control, in the order of the run-control table: Stop, Start, the two
    // browse buttons, settings, the new and old combos, report, list, then the merge
    // combo, its browse button and the check box.
    std::string EnabledStates() const;
    std::vector<std::string> ListEntries() const;
    // The relative paths of the listed entries, as the commands on them take them.
    std::vector<std::string> ListedPaths() const;
    std::vector<std::string> ComboEntries(int id) const;

    void Type(int comboId, const QString& text);
    void Click(int id);
    // Clicks the button, then waits for the end of the work the click started.
    void ClickAndWait(int id);
    // Waits until the window's work (a run, a tree merge, a copy) has ended.
    void WaitForWork();
    // StartWith, then its end: how the comparison ended, or nothing when none started.
    std::optional<engine::RunOutcome>
    CompareWith(const std::vector<std::string>& dirs,
                std::unique_ptr<engine::BackgroundRun> early = nullptr);

    // A small pair of trees: one changed, one added, one deleted file.
    void MakeTrees();
    // The command line's run of the two trees, started before the window, with the
    // pattern list of fresh settings.
    std::unique_ptr<engine::BackgroundRun> EarlyRun(unsigned jobs,
                                                    const std::string& merge = {}) const;

    TempDir m_temp;
    std::string m_settings;
    std::string m_new;
    std::string m_old;
    ScriptedInteraction m_interaction;
    std::unique_ptr<TestCompareDlg> m_dlg;
};
