#pragma once

#include "merge3/MergeChoices.h"
#include "merge3/PreparedMerge.h"
#include "platform/MergeCopy.h"
#include "ui/common/WorkController.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QPushButton;

namespace mergeview {
class MergeTextView;
}

// The merge of a release into the merge copy, in three columns: the new file, the merged
// file and the old file. The user decides each conflict (the new lines, the merge copy's,
// or both in either order), with undo and redo, and saves the merged file over the merge
// copy, its old bytes in the trash first.
class CMergeViewDlg : public QDialog {
    Q_OBJECT
public:
    // A merge that is Ready().
    explicit CMergeViewDlg(merge3::PreparedMerge merge, QWidget* parent = nullptr);
    ~CMergeViewDlg() override;

    // "衝突 N 件": the conflicts not decided yet.
    QString HeaderText() const;
    const merge3::MergeChoices& Choices() const { return m_choices; }
    mergeview::MergeTextView* View() const { return m_view; }

    // The commands, as their buttons and keys run them.
    void OnResolve(merge3::Resolution resolution);
    void OnNextConflict();
    void OnPreviousConflict();
    void OnUndo();
    void OnRedo();
    // Starts writing the merged file over the merge copy and returns; false when nothing
    // was started (a save is under way, or the user kept the open conflicts from it).
    // The window takes no command until the file is written or refused.
    bool OnSave();
    // The window's save while it runs.
    const ui::WorkController& Work() const { return m_work; }

protected:
    void done(int result) override;

private:
    void BuildWindow();
    QAction* AddCommand(const QString& text, const QList<QKeySequence>& keys,
                        std::function<void()> command);
    void ShowChoices(std::optional<uint32_t> conflictToShow = std::nullopt);
    void UpdateCommands();
    std::optional<uint32_t> CaretBlock() const;
    std::optional<uint32_t> ConflictAtCaret() const;
    uint32_t FirstRowOf(uint32_t block) const;
    bool AskToSaveOpenConflicts();
    void OnSaveEnded(const platform::MergeResult& written);

    merge3::MergePaths m_paths;
    std::unique_ptr<merge3::MergeFiles> m_files;
    merge3::MergeResult m_result;
    platform::MergeFileState m_mergeState; // as read, then as last saved
    std::vector<uint32_t> m_conflictBlocks;
    merge3::MergeChoices m_choices;

    QLabel* m_header = nullptr;
    mergeview::MergeTextView* m_view = nullptr;
    std::vector<QAction*> m_choiceActions;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    std::optional<int> m_closeAfterSave; // a close that waits for the save
    ui::WorkController m_work;
};
