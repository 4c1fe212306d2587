#include "ui/main/ResultListModel.h"

#include "ui/common/TextConversion.h"

#include <cstring>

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
    return {};
}

QString ResultListModel::MergeText(MergeFact merge) {
    QString state;
    switch (merge.state) {
    case MergeState::None:
        return {};
    case MergeState::Untouched:
        state = tr("旧と同じ");
        break;
    case MergeState::Taken:
        state = tr("新と同じ");
        break;
    case MergeState::Both:
        state = tr("新旧と異なる");
        break;
    case MergeState::Missing:
        state = tr("なし");
        break;
    case MergeState::Unreadable:
        state = tr("読めません: %1").arg(QString::fromLocal8Bit(std::strerror(merge.error)));
        break;
    }
    return tr("  (マージ: %1)").arg(state);
}

QString ResultListModel::ShownText(const ResultEntry& entry) {
    if (entry.kind != ResultKind::Moved) {
        return Tag(entry.kind) + ui::NameDisplayText(entry.relPath) + MergeText(entry.merge);
    }
    QString text = Tag(entry.kind) + ui::NameDisplayText(entry.fromPath) + QStringLiteral(" → ") +
                   ui::NameDisplayText(entry.relPath);
    if (entry.similarity < 100) {
        text += QStringLiteral(" (%1%)").arg(entry.similarity);
    }
    return text + MergeText(entry.merge);
}

void ResultListModel::Reset(std::vector<ResultEntry> entries, QSize rowSize) {
    beginResetModel();
    m_entries = std::move(entries);
    m_rowSize = rowSize;
    endResetModel();
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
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
