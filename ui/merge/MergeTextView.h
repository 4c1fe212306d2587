#pragma once

#include "merge3/MergeFiles.h"
#include "merge3/MergeRows.h"
#include "merge3/ThreeWayMerge.h"
#include "platform/TextEncoding.h"

#include <QAbstractScrollArea>

#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QPainter;

namespace mergeview {

// The three columns of a merge, new file, merged file and old file, one row of each
// facing the others (merge3::LayOutRows), grey room where a column has no line; one
// vertical scroll bar for all three, and a caret row that Up, Down, Page Up, Page Down,
// Home, End and a click move. It only paints and routes: the rows are given.
class MergeTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    MergeTextView(const merge3::MergeFiles& files, const merge3::MergeResult& result,
                  QWidget* parent = nullptr);

    // The rows of the choices now, with whether each block's conflict is decided; the
    // caret stays on its row number as far as there are rows.
    void SetRows(std::vector<merge3::MergeRow> rows, std::vector<bool> decidedBlocks);
    const std::vector<merge3::MergeRow>& Rows() const { return m_rows; }
    uint32_t CaretRow() const { return m_caret; }
    // Moves the caret and scrolls it into sight.
    void SetCaretRow(uint32_t row);
    // The text a column shows in a row: 0 new, 1 merged, 2 old; empty for room.
    QString CellText(uint32_t row, int column) const;
    // The number of a column's line in a row, counted from 1 in its file (the merged
    // column: in the merged text as it now is); 0 for room.
    uint32_t LineNumber(uint32_t row, int column) const;
    // The headings above the columns, each as wide as its column and right above it.
    void SetHeadings(const std::array<QString, 3>& texts);
    const QLabel* Heading(int column) const { return m_headings[column]; }
    // A column's left edge and width in the viewport.
    std::pair<int, int> ColumnSpan(int column) const;

signals:
    void CaretMoved();
    // After the first paint of the rows: the columns are in sight.
    void Painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int RowHeight() const;
    int RowsInSight() const;
    void UpdateScrollBar();
    void PlaceHeadings();
    void PaintCell(QPainter& painter, const QRect& cell, uint32_t row, int column);
    QColor Background(const merge3::MergeRow& row, int column, bool hasLine) const;

    const merge3::MergeFiles& m_files;
    const merge3::MergeResult& m_result;
    platform::TextEncoding m_newEncoding;
    platform::TextEncoding m_oldEncoding;
    platform::TextEncoding m_mergeEncoding;
    std::vector<merge3::MergeRow> m_rows;
    std::vector<bool> m_decided; // by block
    std::vector<uint32_t> m_resultNumbers; // by row: the merged line's number, 0 for room
    int m_numberDigits = 5; // of the gutters: the largest line number's, at least five
    uint32_t m_caret = 0;
    bool m_painted = false;
    std::array<QLabel*, 3> m_headings{};
};

} // namespace mergeview
