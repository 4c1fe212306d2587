#pragma once

#include "engine/ResultEntry.h"
#include "engine/ResultFilter.h"
#include "engine/RunResult.h"

#include <QObject>

#include <optional>
#include <vector>

class QAbstractItemView;
class QLineEdit;
class QListView;
class QPushButton;
class QToolButton;
class QTreeView;
class QWidget;
class ResultListModel;
class ResultTreeModel;

// The result below the run's controls: one result shown as the flat list or as a folder
// tree (the same entries, the same filters), the filters above them with the count of each
// group, and the button that switches the views. The selected entries and the current one
// stay what they were across a switch or a change of the filters.
class ResultPane : public QObject {
    Q_OBJECT

public:
    // filterRow: the widget the group toggles are put in.
    ResultPane(QListView& list, QTreeView& tree, QWidget& filterRow, QLineEdit& nameFilter,
               QPushButton& viewSwitch, QObject* parent);

    // Lists the result: every group's toggle with its count, the filters as they stand,
    // the tree's first level open.
    void Fill(const engine::RunResult& result);
    void Clear();
    void SetEnabled(bool enabled);

    void ShowTree(bool tree);
    bool TreeShown() const { return m_treeShown; }
    QAbstractItemView& ShownView() const;

    // The check box "新と同じを隠す": the same as turning the toggle of that merge state off.
    void HideTaken(bool hide);

    // The entry of the current file when it is selected, else of the first file selected;
    // nothing when no file is.
    std::optional<engine::ResultEntry> SelectedEntry() const;
    // The entries of the files selected and of the files shown below the folders selected,
    // each once, in the list's order.
    std::vector<engine::ResultEntry> SelectedEntries() const;
    // The number of entries shown.
    int ShownCount() const;
    const engine::ResultFilter& Filter() const { return m_filter; }
    // The toggle of a group, or null when the result has none of it.
    QToolButton* KindToggle(engine::ResultKind kind) const;
    QToolButton* MergeToggle(engine::MergeState state) const;

signals:
    // The user switched the view.
    void viewSwitched(bool tree);
    // A filter changed.
    void filtersChanged();

private:
    // The selected entries (indices) and the current one, held across a change.
    struct Held {
        std::vector<int> selected;
        int current = -1;
    };

    void MakeToggles(const engine::RunResult& result);
    void RemoveToggles();
    QToolButton* AddToggle(const QString& name, size_t count, bool& shown);
    void ApplyFilter();
    void NameEdited();
    Held Hold() const;
    void Restore(const Held& held);
    std::vector<int> ExpandedFolders() const;
    void ExpandFolders(const std::vector<int>& folders);
    void OpenFirstLevel();
    QModelIndex IndexOfEntry(int entry) const;
    int EntryOf(const QModelIndex& index) const;
    void UpdateSwitchText();

    QListView& m_list;
    QTreeView& m_tree;
    QWidget& m_filterRow;
    QLineEdit& m_nameFilter;
    QPushButton& m_viewSwitch;
    ResultListModel& m_flatModel;
    ResultTreeModel* m_treeModel;
    engine::ResultFilter m_filter;
    bool m_treeShown = false;
    std::vector<QToolButton*> m_kindToggles;  // by kind, null where none
    std::vector<QToolButton*> m_mergeToggles; // by merge state
};
