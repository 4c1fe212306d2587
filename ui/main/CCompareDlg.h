#pragma once

#include "engine/BackgroundRun.h"
#include "engine/ResultEntry.h"
#include "engine/RunResult.h"
#include "platform/BatchMergeCopy.h"
#include "ui/common/DialogUnits.h"
#include "treemerge/BackgroundTreeMerge.h"
#include "ui/common/WorkController.h"

#include <QDialog>
#include <QIcon>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListView;
class QPoint;
class QProgressDialog;
class QTreeView;
class ResultPane;

// The folder the folder picker opens in: the current directory at start-up, then the
// last folder picked or taken from a new or old history entry.
extern std::string s_lastFolder;

// The main window, dialog 102: the three directory inputs with their histories, Start
// and Stop, the status line, the result list and the report. Each Start makes a run on
// a thread of its own (BackgroundRun) and returns; the window's one WorkController follows
// the run, a tree merge or a copy of several files, one at a time, and its end sets the
// window.
class CCompareDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCompareDlg(QWidget* parent = nullptr);
    ~CCompareDlg() override;

    // Icon 128, in the sizes a window frame, a task bar and a menu ask for.
    static QIcon ProgramIcon();

    // Fills the entries from the command line (new, old, then merge with "指定する"
    // ticked) and, with at least two, starts the comparison as Start does; whether a
    // comparison started (comparisonEnded() follows). An early run, started on the same
    // directories before the window was built, is followed instead of making a new one
    // when it is the run Start would make; it is ended otherwise.
    bool StartWith(const std::vector<std::string>& dirs,
                   std::unique_ptr<engine::BackgroundRun> early = nullptr);

    // How the last comparison ended, once one has.
    std::optional<engine::RunOutcome> LastOutcome() const { return m_lastOutcome; }
    // The window's work (a run, a tree merge, a copy of several files) while it runs.
    const ui::WorkController& Work() const { return m_work; }

    // The kind and relative path of the selected result entry; nothing when none is.
    std::optional<engine::ResultEntry> SelectedResult() const;

    // Data exchange: true copies the controls into the bound members (stopping, with the
    // validation message, at a text that is too long), false the members into the
    // controls. The order is the Windows one: merge text, check box, new, old.
    bool UpdateData(bool saveAndValidate = true);

    // The merge part of the take-over: the merge text (stopping, with the validation
    // message, at one that is too long) and the check box.
    bool TakeOverMerge();

    // The history's promotion rule: directory moves to the top of the combo's list (one
    // space before it), the list is written to the section and the entry is selected.
    void PromoteHistory(QComboBox& combo, const char* section, const std::string& directory);
    // Start's promotions: the new root in its history, then the old root in its own,
    // both saved in one replacement of the file.
    void PromoteRoots();

    // The folder picker; the picked directory, or "" when cancelled.
    std::string BrowseForFolder();

    // Starts the comparison of the entries and returns; comparisonEnded() when it has ended.
    void OnStart();
    void OnStop();
    // "すべてマージ…", after a run with a merge folder: the whole release merged into the
    // merge tree (treemerge::MergeTree) once a dry pass has counted what would be done and
    // the user said yes to it; progress on the status line, Stop between two files, a
    // summary at the end, and then the comparison again, so that the list shows what the
    // merge tree holds now.
    void OnMergeAll();
    void OnReport();
    void OnSettings();
    void OnMergeCheck();
    void OnIgnoreLineEnds();
    void OnLineOption();
    void OnFindMoves();
    void OnCompareArchives();
    // The check box "新と同じを隠す": the list leaves out the entries whose merge file is
    // the new file already.
    void OnHideTaken();
    // The button "ツリー表示" / "リスト表示": the result as a folder tree or as the list;
    // kept in the settings.
    void OnViewSwitched(bool tree);
    void OnBrowseNew();
    void OnBrowseOld();
    void OnBrowseMerge();
    void OnSelchangeNew();
    void OnSelchangeOld();
    void OnSelchangeMerge();
    // A double-click on a result entry: the viewer for it, the main window minimised
    // meanwhile and shown again, not activated, when the viewer closes.
    void OnDblclkResultList();
    // The properties of the selected entry, with the merge entry and box as they stand
    // now: the three-file dialog when the merge box is ticked and the merge entry is not
    // blank (the merge directory is promoted in its
    // history when the dialog closes), else the two-file dialog.
    void OnProperties();
    // A right-button press at the global position cursor: inside the result list it selects
    // the entry under the cursor and pops up "プロパティ" for the selected entry, and is
    // consumed (also with no entry selected); elsewhere it goes on as usual (false).
    bool PreTranslateRightButton(const QPoint& cursor);
    // "選択をマージディレクトリへコピー…": with a merge folder, the selected files (and those
    // listed below a folder selected in the tree) copied into it one by one, after one
    // question with their number and size, with a progress that Stop ends between two
    // files; a summary names every file that failed and why.
    void OnCopySelectionToMerge();

    // The entries as taken over, their roots as the last Start normalised them, the
    // pattern list and the reader threads of every run (0 chooses).
    std::string m_newEntry;
    std::string m_oldEntry;
    std::string m_newRoot;
    std::string m_oldRoot;
    std::vector<std::string> m_patterns;
    unsigned m_jobs = 0;
    // False: the folders compared are promoted in the lists but not saved (folders that
    // vanish after the run, as git difftool's temporary ones).
    bool m_storeHistory = true;
    // The check box "行末の違いを無視": text files that differ only in their line ends
    // count as the same; kept in the settings.
    bool m_ignoreLineEnds = false;
    // The viewer's line options, for the folder verdict.
    linediff::LineOptions m_lineOptions;
    // The check box "移動を検出": a deleted and an added file that are one file moved are
    // listed as one entry; kept in the settings.
    bool m_findMoves = false;
    bool m_compareArchives = false;
    // What the last run handed over; the list, the report and the commands on an entry
    // work on it (a refused Start leaves it as it was).
    engine::RunResult m_result;

    std::string m_patternFile;
    std::string m_reportFile;
    std::string m_historyFile;
    QComboBox* m_mergeCombo;
    QComboBox* m_oldCombo;
    QComboBox* m_newCombo;
    QListView* m_resultList;
    QTreeView* m_resultTree;
    ResultPane* m_resultPane;
    std::string m_mergeDir;
    int m_useMerge = 0;
    QIcon m_hIcon;

signals:
    // A comparison has ended and the window shows its end.
    void comparisonEnded();

protected:
    // A close while work runs ends the work (a run as a quit, a merge or a copy after the
    // file it is at); it takes effect at the work's end.
    void done(int result) override;
    // Starts the run of a Start press; a test's window watches the run through it.
    virtual std::unique_ptr<engine::BackgroundRun> StartRun(engine::RunRequest request);
    // Starts a tree merge of the last run's results; a test's window watches it through it.
    virtual std::unique_ptr<treemerge::BackgroundTreeMerge>
    StartTreeMerge(const engine::RunResult& run, bool dryRun);
    // The calls the copy of several files makes at each step; a test's window holds the
    // copy through them.
    virtual platform::MergeCopyCalls BatchCopyCalls() { return {}; }
    // Return in a folder field starts the run, on a result entry it opens the viewer, on a
    // push button it presses it; Escape is Stop during a run. Neither key closes the window.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The title's roots are shortened to the new width.
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    // The copy of several files, each by the merge copy's path (a member of an archive
    // root out of its archive).
    std::unique_ptr<platform::BatchMergeCopy>
    StartBatchCopy(std::vector<platform::BatchFile> files, const std::string& mergeRoot);
    void ConnectControls();
    void InstallRightButtonMenu();
    void MakeResultTree(const ui::DialogUnits& units);
    // The tab order of the layout, the Return key of the folder fields and the list, the
    // names and buddies that say which folder a control is for.
    void SetUpKeyboard();
    void AcceptDrops(QComboBox& combo, std::string& member);
    void UpdateMergeControls();
    void LoadPatterns();
    void LoadHistory();
    void BrowseInto(QComboBox* combo, std::string& member);
    void SelectInto(QComboBox& combo, std::string& member);
    void RefreshEntry(QComboBox& combo, const std::string& value);
    void LockForRun(bool running);
    void FillResultList();
    std::vector<platform::BatchFile> FilesToCopy() const;
    bool CanCopySelection();
    void OnBatchCopyEnded(size_t total, const std::vector<platform::BatchFileResult>& results);
    void ShowError(const QString& text);
    void OnQuitRequest();

    // The title names the roots of the results listed, or the program alone.
    void ShowRootsInTitle();
    void ShowPlainTitle();
    std::unique_ptr<engine::BackgroundRun> RunFor(engine::RunRequest request);
    void OnRunEnded(engine::RunResult result);
    // The close asked for during the work, now that it has ended; whether there was one.
    bool CloseIfPending();
    // The commands on a run's results, after a run that was not stopped.
    void EnableResultCommands();
    void FollowTreeMerge(bool dryRun, std::function<void(treemerge::TreeMergeResult)> ended);
    void OnMergeCounted(const treemerge::TreeMergeResult& counted);
    void OnMergeAllEnded(const treemerge::TreeMergeResult& merged);
    bool AskMergeAll(const treemerge::ActionCounts& counts);

    QLabel* m_status;
    std::optional<engine::RunOutcome> m_lastOutcome; // of the last Start that ran a comparison
    // A close asked for while work ran, and its result.
    bool m_closePending = false;
    bool m_titleShowsRoots = false;
    int m_pendingResult = QDialog::Rejected;
    // The command line's run, started before the window, until Start takes it over.
    std::unique_ptr<engine::BackgroundRun> m_earlyRun;
    ui::WorkController m_work;
};
