#pragma once

#include "merge3/MergeFiles.h"
#include "platform/MergeCopy.h"
#include "ui/common/WorkController.h"
#include "ui/properties/MergeMessages.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

// Dialog 132, "プロパティ" of a file in the new, the old and the merge tree. The copy
// button (1024) copies the new file into the merge tree ("コピー" when the merge file is
// missing, "上書き" when it is there); the two compare buttons (1033, 1034) compare the
// new and the old file with the merge file. Each button needs the files it works on: the
// copy button the new file, the new-merge button the new and the merge file, the
// old-merge button the old and the merge file. The merge button (1035) opens the merge
// view on all three.
class CMergePropertyDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMergePropertyDlg(QWidget* parent = nullptr);
    ~CMergePropertyDlg() override;

    std::string m_relPath;
    // The old file's relative path where it differs (a moved file): empty for m_relPath.
    std::string m_oldRelPath;
    std::string m_newRoot;
    std::string m_oldRoot;
    std::string m_mergeRoot;
    // Opens the merge view on the three files, the dialog waiting under it, its reading done
    // as the dialog's work; the merge view lives in a folder above this one, so whoever
    // opens the dialog sets it.
    std::function<void(QWidget* parent, ui::WorkController& work,
                       const merge3::MergePaths& paths)>
        m_openMergeView;
    // A seam for tests: runs at each step of the copy, on the copy's thread.
    std::function<int(platform::MergeStep)> m_copyStep;

    // After its questions, the copy starts on a thread of its own and this returns; the
    // dialog serves its window meanwhile, and the copy's end shows its result.
    void OnCopyToMerge();
    // The viewer on the new or the old file against the merge file, which
    // takes the old side; the dialog waits under it.
    void OnCompareNewMerge();
    void OnCompareOldMerge();
    void OnMergeView();

    // A close during a copy waits for the copy's end and its message; so does a quit,
    // whose request to close the windows the dialog refuses meanwhile.
    void done(int result) override;
    // The program is quitting: the dialog closes, a copy under way first goes to its end
    // (waited for here), and nothing waits for the user any more. The copy's result goes
    // to standard error, its question is answered no.
    void Quit();
    // The dialog's work while it runs: a copy, or the merge view's reading.
    const ui::WorkController& Work() const { return m_work; }

protected:
    // The members are set after construction; the dialog is filled when it first shows.
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    // Asks about a missing target directory: whether the copy makes its levels, or nothing
    // when the copy must not go on.
    std::optional<bool> PrepareTargetDirectory();
    void StartCopy(const std::string& source, bool createLevels);
    void OnCopyEnded(const platform::MergeResult& result);
    bool AskReplaceWithoutBackup(int reason);
    // The copy's result: in a box, or on standard error once the program quits.
    void ShowResult(const properties::MergeMessage& message);
    // While a copy runs the buttons are disabled and the copy button says so; after it
    // they are as they were.
    void ShowCopying(bool copying);
    // "上書き" when the copy's target opened, else "コピー".
    QString CopyVerb() const;
    // The file at root + relPath (the old one of a moved file at its own path) against the
    // merge file.
    void CompareWithMerge(const std::string& root, const std::string& relPath);
    const std::string& OldRelPath() const;
    // After a moved file's copy into the merge tree: asks whether the user's copy at the
    // old path goes to the trash, which makes the copy a move.
    void OfferToRemoveOldCopy();

    QPushButton* m_copyButton;
    // Where the user's copy of the file is in the merge tree: for a moved file the old
    // path while a file opens there (the user has not moved it yet), else the new one.
    std::string m_mergeRelPath;
    // Whether the merge file opened when the dialog was filled, and whether the copy's
    // target did (the same file but for a moved one): the copy's verb is then "上書き",
    // else "コピー", as the button shows.
    bool m_mergeFileFound = false;
    bool m_targetFound = false;
    bool m_initialized = false;
    bool m_quitting = false;
    std::vector<bool> m_enabledBeforeCopy;
    // The result of a close asked for during the copy.
    std::optional<int> m_closeAfterCopy;
    ui::WorkController m_work;
};
