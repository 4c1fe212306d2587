#include "ui/main/ResultListModel.h"

#include "ui/common/TextConversion.h"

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
        const ResultEntry& entry = Entry(index.row());
        return ui::NameDisplayText(ResultTag(entry.kind) + entry.relPath);
    }
    case Qt::SizeHintRole:
        return m_rowSize.isValid() ? QVariant(m_rowSize) : QVariant();
    default:
        return {};
    }
}
