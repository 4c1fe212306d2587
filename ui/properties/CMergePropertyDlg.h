#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QPushButton;

// Dialog 132, "プロパティ" of a file in the new, the old and the merge tree. Button 1024
// copies the new file into the merge tree ("コピー" when the merge file is missing,
// "上書き" when it is there); 1033 and 1034 compare the new and the old file with the
// merge file. The buttons need the files they work on: 1024 the new file, 1033 the new
// and the merge file, 1034 the old and the merge file.
class CMergePropertyDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMergePropertyDlg(QWidget* parent = nullptr);
    ~CMergePropertyDlg() override;

    std::string m_relPath;
    std::string m_newRoot;
    std::string m_oldRoot;
    std::string m_mergeRoot;

    void OnCopyToMerge();
    // The viewer on the new (1033) or the old (1034) file against the merge file, which
    // takes the old side; the dialog waits under it.
    void OnCompareNewMerge();
    void OnCompareOldMerge();

protected:
    // The members are set after construction; the dialog is filled when it first shows.
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    // Asks about a missing target directory: whether the copy makes its levels, or nothing
    // when the copy must not go on.
    std::optional<bool> PrepareTargetDirectory();
    void CompareWithMerge(const std::string& root);

    QPushButton* m_copyButton;
    // Whether the merge file opened when the dialog was filled: the copy's verb is then
    // "上書き", else "コピー", as the button shows.
    bool m_mergeFileFound = false;
    bool m_initialized = false;
};
