#pragma once

#include "engine/ResultTree.h"

#include <QAbstractItemModel>

class ResultListModel;

// The result as a folder tree over the entries of a ResultListModel and the rows it shows:
// each folder with the counts of what is shown below it ("src/ 12 変更 3 追加") and a mark
// when one tree lacks it, each file by its tag and name. A node's index keeps the node's
// number, so that it stays the same node however the filters change.
class ResultTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ResultTreeModel(const ResultListModel& entries, QObject* parent = nullptr);

    // Builds the tree of the entries (folders marked against the roots) and shows all.
    void Reset(const std::string& newRoot, const std::string& oldRoot);
    // Shows the entries of rows (ascending) alone.
    void SetRows(const std::vector<int>& rows);

    const engine::ResultTree& Tree() const { return m_tree; }
    int NodeOf(const QModelIndex& index) const;
    // The index of a shown node; invalid for the root or a hidden node.
    QModelIndex IndexOf(int node) const;

    // A folder's text: "src/ 12 変更 3 追加 1 削除", a one-sided folder marked.
    QString FolderText(int node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString FileText(int node) const;

    const ResultListModel& m_entries;
    engine::ResultTree m_tree;
};
