#pragma once

#include "engine/ResultEntry.h"

#include <QAbstractListModel>
#include <QSize>

#include <vector>

// The rows of the result list, one entry each: shown as its tag and path (also as its
// tooltip), kept as kind and path bytes for the commands on it. A row's text is made only
// when the view asks for it, which it does for the rows in sight, so that a list of
// 100,000 files fills as fast as the entries are copied.
class ResultListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the rows; rowSize is the size of every row (an invalid size: the view's
    // own measure).
    void Reset(std::vector<engine::ResultEntry> entries, QSize rowSize);

    const engine::ResultEntry& Entry(int row) const { return m_entries[static_cast<size_t>(row)]; }

    // The tag the list shows before a path, in the language shown: "[変更] " (the report
    // keeps its own, ResultTag).
    static QString Tag(engine::ResultKind kind);
    // What the list shows after the path of an entry with a merge state, in the language
    // shown: "  (マージ: 旧と同じ)", an unreadable merge file with its reason.
    static QString MergeText(engine::MergeFact merge);
    // The text of an entry as the list shows it; a moved file as "OLD → NEW", with the
    // share of common lines where the bytes differ.
    static QString ShownText(const engine::ResultEntry& entry);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<engine::ResultEntry> m_entries;
    QSize m_rowSize;
};
