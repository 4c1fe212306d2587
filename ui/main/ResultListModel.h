#pragma once

#include "engine/ResultEntry.h"

#include <QAbstractListModel>
#include <QSize>

#include <vector>

// The entries of a result and the rows of the flat list, one entry shown each: shown as
// its tag and path (also as its tooltip), kept as kind and path bytes for the commands on
// it. The filters choose the rows (SetRows); the entries stay the whole result. A row's
// text is made only when the view asks for it, which it does for the rows in sight, so
// that a list of 100,000 files fills as fast as the entries are copied.
class ResultListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the entries, every one shown; rowSize is the size of every row (an invalid
    // size: the view's own measure).
    void Reset(std::vector<engine::ResultEntry> entries, QSize rowSize);
    // Shows the entries of rows (indices into the entries, ascending) alone.
    void SetRows(std::vector<int> rows);

    const std::vector<engine::ResultEntry>& Entries() const { return m_entries; }
    const engine::ResultEntry& Entry(int row) const {
        return m_entries[static_cast<size_t>(EntryIndex(row))];
    }
    int EntryIndex(int row) const { return m_rows[static_cast<size_t>(row)]; }
    // The row that shows an entry; -1 when it is not shown.
    int RowOfEntry(int entry) const;

    // The tag the list shows before a path, in the language shown: "[変更] " (the report
    // keeps its own, ResultTag).
    static QString Tag(engine::ResultKind kind);
    // The name of a group, as its filter and a folder's counts show it: "変更".
    static QString KindName(engine::ResultKind kind);
    // What the list shows after the path of an entry with a merge state, in the language
    // shown: "  (マージ: 旧と同じ)", an unreadable merge file with its reason.
    static QString MergeText(engine::MergeFact merge);
    // The name of a merge state alone: "旧と同じ".
    static QString MergeStateName(engine::MergeState state);
    // What a moved file's text holds after its new path: " ← OLD (90%)" in the tree.
    static QString SimilarityText(const engine::ResultEntry& entry);
    // The text of an entry as the list shows it; a moved file as "OLD → NEW", with the
    // share of common lines where the bytes differ.
    static QString ShownText(const engine::ResultEntry& entry);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<engine::ResultEntry> m_entries;
    std::vector<int> m_rows;
    QSize m_rowSize;
};
