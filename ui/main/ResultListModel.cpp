/*
 * Supplies the flat list's rows and the texts that describe an entry, some of which the folder
 * tree also uses. The model keeps every entry of the result plus a list of entry indices, one for
 * each shown row; Reset fills both, and SetRows swaps the indices alone. A view's request goes
 * from its row through that index to the entry, whose text ShownText then joins from the tag, the
 * paths and the merge state.
 */
#include "ui/main/ResultListModel.h"

#include "ui/common/TextConversion.h"

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace engine;

QString ResultListModel::Tag(ResultKind kind) {
    switch (kind) {
    case ResultKind::Changed:
        return tr("[変更] ");
    case ResultKind::Added:
        return tr("[追加] ");
    case ResultKind::Deleted:
        return tr("[削除] ");
    case ResultKind::Unreadable:
        return tr("[不可] ");
    case ResultKind::Moved:
        return tr("[移動] ");
    }
    // A value outside the enumerators falls through the switch to an empty text.
    return {};
}

QString ResultListModel::KindName(ResultKind kind) {
    switch (kind) {
    case ResultKind::Changed:
        return tr("変更");
    case ResultKind::Added:
        return tr("追加");
    case ResultKind::Deleted:
        return tr("削除");
    case ResultKind::Unreadable:
        return tr("不可");
    case ResultKind::Moved:
        return tr("移動");
    }
    return {};
}

QString ResultListModel::MergeStateName(MergeState state) {
    switch (state) {
    case MergeState::None:
        return {};
    case MergeState::Untouched:
        return tr("旧と同じ");
    case MergeState::Taken:
        return tr("新と同じ");
    case MergeState::Both:
        return tr("新旧と異なる");
    case MergeState::Missing:
        return tr("なし");
    case MergeState::Unreadable:
        return tr("読めません");
    }
    return {};
}

QString ResultListModel::MergeText(MergeFact merge) {
    if (merge.state == MergeState::None) {
        return {};
    }
    // Only the unreadable state uses the error number; strerror answers in the local 8-bit
    // encoding, hence the conversion.
    const QString state =
        merge.state == MergeState::Unreadable
            ? tr("読めません: %1").arg(QString::fromLocal8Bit(std::strerror(merge.error)))
            : MergeStateName(merge.state);
    return tr("  (マージ: %1)").arg(state);
}

QString ResultListModel::SimilarityText(const ResultEntry& entry) {
    // A similarity of 90 gives " (90%)"; 100 gives no text at all.
    return entry.similarity < 100 ? QStringLiteral(" (%1%)").arg(entry.similarity) : QString();
}

QString ResultListModel::ShownText(const ResultEntry& entry) {
    if (entry.kind != ResultKind::Moved) {
        return Tag(entry.kind) + ui::NameDisplayText(entry.relPath) + MergeText(entry.merge);
    }
    QString text = Tag(entry.kind) + ui::NameDisplayText(entry.fromPath) + QStringLiteral(" → ") +
                   ui::NameDisplayText(entry.relPath);
    return text + SimilarityText(entry) + MergeText(entry.merge);
}

void ResultListModel::Reset(std::vector<ResultEntry> entries, QSize rowSize) {
    beginResetModel();
    m_entries = std::move(entries);
    m_rows.resize(m_entries.size());
    // Row n shows entry n at first: three entries give the rows 0, 1, 2.
    std::iota(m_rows.begin(), m_rows.end(), 0);
    m_rowSize = rowSize;
    endResetModel();
}

void ResultListModel::SetRows(std::vector<int> rows) {
    beginResetModel();
    // The row size stays as Reset set it, so filtering doesn't change the row width.
    m_rows = std::move(rows);
    endResetModel();
}

int ResultListModel::RowOfEntry(int entry) const {
    // The binary search relies on ascending rows. With rows 2, 5, 9, entry 5 is found at row 1,
    // while entry 6 stops at the 9 and gives -1.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), entry);
    return at != m_rows.end() && *at == entry ? static_cast<int>(at - m_rows.begin()) : -1;
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    // Rows of a flat list have no children, so a valid parent counts zero.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        // The list is as wide as the window allows; a long path is read in full in its tooltip.
        return ShownText(Entry(index.row()));
    }
    case Qt::SizeHintRole:
        return m_rowSize.isValid() ? QVariant(m_rowSize) : QVariant();
    default:
        return {};
    }
}
