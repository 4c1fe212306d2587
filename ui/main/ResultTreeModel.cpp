/*
 * Presents the flat model's entries to a tree view as folders and files. The structure lives in a
 * ResultTree, and each model index carries the number of its node there, with the invalid index
 * standing for the root. Reset rebuilds the tree from the entries, while SetRows only changes
 * which of them are shown. Row numbers count shown children alone, so indexes go stale whenever
 * the filters change.
 */
#include "ui/main/ResultTreeModel.h"

#include "ui/common/TextConversion.h"
#include "ui/main/ResultListModel.h"

#include <QLocale>

using namespace engine;

namespace {

// The kinds in the order of the list's groups.
constexpr ResultKind kKindOrder[] = {ResultKind::Changed, ResultKind::Moved, ResultKind::Added,
                                     ResultKind::Deleted, ResultKind::Unreadable};

} // namespace

ResultTreeModel::ResultTreeModel(const ResultListModel& entries, QObject* parent)
    : QAbstractItemModel(parent), m_entries(entries) {}

// The entries must already be in the flat model, since the tree is built from them here. Node
// numbers taken from the earlier tree must not be used afterwards.
void ResultTreeModel::Reset(const std::string& newRoot, const std::string& oldRoot) {
    beginResetModel();
    m_tree = ResultTree(m_entries.Entries());
    m_tree.MarkOneSidedFolders(newRoot, oldRoot);
    endResetModel();
}

void ResultTreeModel::SetRows(const std::vector<int>& rows) {
    beginResetModel();
    m_tree.Show(rows);
    endResetModel();
}

int ResultTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<int>(index.internalId()) : ResultTree::kRoot;
}

QModelIndex ResultTreeModel::IndexOf(int node) const {
    // Neither the root nor a node hidden by the filters has a row, so both give the invalid index.
    if (node == ResultTree::kRoot || m_tree.ShownRow(node) < 0) {
        return {};
    }
    return createIndex(m_tree.ShownRow(node), 0, static_cast<quintptr>(node));
}

QModelIndex ResultTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const int node = NodeOf(parent);
    // Files are turned away before their children are asked for; the single column is 0.
    if (column != 0 || !m_tree.IsFolder(node)) {
        return {};
    }
    const std::vector<int>& children = m_tree.ShownChildren(node);
    if (row < 0 || static_cast<size_t>(row) >= children.size()) {
        return {};
    }
    return createIndex(row, 0, static_cast<quintptr>(children[static_cast<size_t>(row)]));
}

QModelIndex ResultTreeModel::parent(const QModelIndex& child) const {
    // For a top-level node the parent is the root, which IndexOf turns into the invalid index, as
    // Qt expects.
    return child.isValid() ? IndexOf(m_tree.At(NodeOf(child)).parent) : QModelIndex();
}

int ResultTreeModel::rowCount(const QModelIndex& parent) const {
    const int node = NodeOf(parent);
    if (parent.column() > 0 || !m_tree.IsFolder(node)) {
        return 0;
    }
    return static_cast<int>(m_tree.ShownChildren(node).size());
}

int ResultTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool ResultTreeModel::hasChildren(const QModelIndex& parent) const {
    // Counts shown children only, so a folder with none shown gets no expander.
    return rowCount(parent) > 0;
}

QString ResultTreeModel::FolderText(int node) const {
    const ResultTree::Node& folder = m_tree.At(node);
    QString text = ui::NameDisplayText(folder.name) + QLatin1Char('/');
    if (folder.side == FolderSide::NewOnly) {
        text += tr(" (新のみ)");
    } else if (folder.side == FolderSide::OldOnly) {
        text += tr(" (旧のみ)");
    }
    const QLocale grouped(QLocale::English);
    const ResultTree::Counts& counts = m_tree.ShownCounts(node);
    for (ResultKind kind : kKindOrder) {
        // Kinds with a zero count are left out: a folder "src" with 1200 changed and 3 added files
        // reads "src/ 1,200 変更 3 追加".
        if (const uint32_t count = counts[static_cast<size_t>(kind)]) {
            text += QLatin1Char(' ') + grouped.toString(count) + QLatin1Char(' ') +
                    ResultListModel::KindName(kind);
        }
    }
    return text;
}

QString ResultTreeModel::FileText(int node) const {
    const ResultEntry& entry = m_entries.Entries()[static_cast<size_t>(m_tree.At(node).entry)];
    QString text = ResultListModel::Tag(entry.kind) + ui::NameDisplayText(m_tree.At(node).name);
    if (entry.kind == ResultKind::Moved) {
        // The old path is given in full, as the file's place in the tree doesn't tell where it
        // came from.
        text += QStringLiteral(" ← ") + ui::NameDisplayText(entry.fromPath) +
                ResultListModel::SimilarityText(entry);
    }
    return text + ResultListModel::MergeText(entry.merge);
}

QVariant ResultTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int node = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return m_tree.IsFolder(node) ? FolderText(node) : FileText(node);
    case Qt::ToolTipRole:
        // A folder's tooltip is its path without counts; a file's is the same full text as in the
        // flat list, since its row shows only the name.
        return m_tree.IsFolder(node)
                   ? ui::NameDisplayText(m_tree.FolderPath(node))
                   : ResultListModel::ShownText(
                         m_entries.Entries()[static_cast<size_t>(m_tree.At(node).entry)]);
    default:
        return {};
    }
}
