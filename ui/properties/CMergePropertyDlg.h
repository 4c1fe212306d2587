#pragma once

#include "merge3/MergeFiles.h"
#include "platform/MergeCopy.h"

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
    std::string m_newRoot;
    std::string m_oldRoot;
    std::string m_mergeRoot;
    // Opens the merge view on the three files, the dialog waiting under it; the merge view
    // lives in a folder above this one, so whoever opens the dialog sets it.
    std::function<void(QWidget* parent, const merge3::MergePaths& paths)> m_openMergeView;
    // A seam for tests: runs at each step of the copy, on the copy's thread.
    std::function<int(platform::MergeStep)> m_copyStep;

    // The copy runs on a thread of its own while the dialog serves its window; it returns
    // when the copy has ended and its result has been shown.
    void OnCopyToMerge();
    // The viewer on the new or the old file against the merge file, which
    // takes the old side; the dialog waits under it.
    void OnCompareNewMerge();
    void OnCompareOldMerge();
    void OnMergeView();

    // A close during a copy waits for the copy's end and its message; so does a quit,
    // whose request to close the windows the dialog refuses meanwhile.
    void done(int result) override;

protected:
    // The members are set after construction; the dialog is filled when it first shows.
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    // Asks about a missing target directory: whether the copy makes its levels, or nothing
    // when the copy must not go on.
    std::optional<bool> PrepareTargetDirectory();
    platform::MergeResult CopyWhileServing(const std::string& source, bool createLevels);
    bool AskReplaceWithoutBackup(int reason);
    // While a copy runs the buttons are disabled and the copy button says so; after it
    // they are as they were.
    void ShowCopying(bool copying);
    // "上書き" when the merge file opened, else "コピー".
    QString CopyVerb() const;
    void CompareWithMerge(const std::string& root);

    QPushButton* m_copyButton;
    // Whether the merge file opened when the dialog was filled: the copy's verb is then
    // "上書き", else "コピー", as the button shows.
    bool m_mergeFileFound = false;
    bool m_initialized = false;
    bool m_copying = false;
    std::vector<bool> m_enabledBeforeCopy;
    // The result of a close asked for during the copy.
    std::optional<int> m_closeAfterCopy;
};
