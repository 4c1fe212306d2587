/*
 * Paints the three columns of a merge row by row and turns keys, clicks and scrolling into moves
 * of one caret row. SetRows takes the rows and derives the merged line numbers, the gutter width
 * and the scroll range from them; painting then reads these together with the files and blocks
 * held by reference. The scroll bar counts in rows, so its value is the first row in sight. Caret
 * moves by key, click or caller all go through SetCaretRow, which scrolls and emits CaretMoved.
 */
#include "ui/merge/MergeTextView.h"

#include "ui/common/Fonts.h"
#include "ui/common/TextConversion.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <string>

using namespace merge3;

namespace mergeview {

namespace {

// Column 0 is the new file, 1 the merged text, 2 the old file. The header writes the same 3 in its
// array types, so both have to change together.
constexpr int kColumns = 3;
constexpr int kMargin = 4; // pixels before a cell's text

// The viewer's colours where they mean the same: taken from the release yellow, the old
// lines it replaced light red; the merge copy's own lines light green; conflicts orange
// until decided, then the decided lines light blue; room grey.
const QColor kTaken(255, 255, 128);
const QColor kReplaced(255, 192, 192);
const QColor kKept(192, 255, 192);
const QColor kConflict(255, 176, 96);
const QColor kDecided(192, 216, 255);
const QColor kRoom(208, 208, 208);

// Takes off one line ending: "a\r\n" and "a\n" both give "a", while a lone "\r" at the end stays.
// The result points into the given bytes and lives no longer than they do.
std::string_view WithoutEnd(std::string_view line) {
    if (line.ends_with("\r\n")) {
        line.remove_suffix(2);
    } else if (line.ends_with('\n')) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

// Each file's encoding is detected once, from all its bytes, as the three files may differ. The
// files and the result are kept by reference and have to outlive the view's use of them.
MergeTextView::MergeTextView(const MergeFiles& files, const MergeResult& result, QWidget* parent)
    : QAbstractScrollArea(parent), m_files(files), m_result(result),
      m_newEncoding(platform::DetectTextEncoding(files.newLines.Bytes())),
      m_oldEncoding(platform::DetectTextEncoding(files.oldLines.Bytes())),
      m_mergeEncoding(platform::DetectTextEncoding(files.mergeLines.Bytes())) {
    setFont(ui::TextFont(QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family()));
    setFocusPolicy(Qt::StrongFocus);
    // There is no sideways scrolling; a line longer than its column is cut at the cell's edge.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MergeTextView::SetRows(std::vector<MergeRow> rows, std::vector<bool> decidedBlocks) {
    m_rows = std::move(rows);
    m_decided = std::move(decidedBlocks);
    // A merged line's number has to be counted, because resultLine is an index into the new file
    // or the merge copy, not into the merged text. Rows with a line, room and a line get 1, 0 and
    // 2.
    m_resultNumbers.assign(m_rows.size(), 0);
    uint32_t merged = 0;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].resultLine != kNoLine) {
            m_resultNumbers[r] = ++merged;
        }
    }
    const uint32_t largest =
        std::max({merged, m_files.newLines.Count(), m_files.oldLines.Count()});
    // One width serves all three gutters: 1200 lines keep the five digits, 123456 lines take six.
    m_numberDigits = std::max<int>(5, int(std::to_string(largest).size()));
    // The empty case is split off because size() - 1 would wrap round. CaretMoved is not emitted
    // here, so the caller has to refresh what depends on the caret's row.
    m_caret = m_rows.empty() ? 0 : std::min<uint32_t>(m_caret, uint32_t(m_rows.size() - 1));
    UpdateScrollBar();
    viewport()->update();
}

void MergeTextView::SetCaretRow(uint32_t row) {
    if (m_rows.empty()) {
        return;
    }
    m_caret = std::min<uint32_t>(row, uint32_t(m_rows.size() - 1));
    QScrollBar* bar = verticalScrollBar();
    // Scrolls only as far as needed. With 20 rows in sight from row 0, a caret on row 25 sets the
    // bar to 6, which puts it on the last whole row; a caret above the sight becomes the first
    // row.
    if (int(m_caret) < bar->value()) {
        bar->setValue(int(m_caret));
    } else if (int(m_caret) >= bar->value() + RowsInSight()) {
        bar->setValue(int(m_caret) - RowsInSight() + 1);
    }
    viewport()->update();
    emit CaretMoved();
}

QString MergeTextView::CellText(uint32_t row, int column) const {
    const MergeRow& cell = m_rows[row];
    if (column == 0) {
        return cell.newLine == kNoLine
                   ? QString()
                   : ui::DecodeLine(WithoutEnd(m_files.newLines[cell.newLine]), m_newEncoding);
    }
    if (column == 2) {
        return cell.oldLine == kNoLine
                   ? QString()
                   : ui::DecodeLine(WithoutEnd(m_files.oldLines[cell.oldLine]), m_oldEncoding);
    }
    if (cell.resultLine == kNoLine) {
        return QString();
    }
    // A merged line lies in the file it was taken from, so both the line and the encoding follow
    // resultFromNew.
    return cell.resultFromNew
               ? ui::DecodeLine(WithoutEnd(m_files.newLines[cell.resultLine]), m_newEncoding)
               : ui::DecodeLine(WithoutEnd(m_files.mergeLines[cell.resultLine]), m_mergeEncoding);
}

void MergeTextView::SetHeadings(const std::array<QString, kColumns>& texts) {
    for (int column = 0; column < kColumns; ++column) {
        // The labels are made at the first call; later calls only change their texts.
        if (m_headings[column] == nullptr) {
            // A child of the scroll area, in the margin above the viewport: it moves with
            // the columns, not with the text.
            m_headings[column] = new QLabel(this);
            m_headings[column]->setContentsMargins(kMargin, 0, 0, 0);
            m_headings[column]->setFont(QGuiApplication::font()); // not the text's font
        }
        m_headings[column]->setText(texts[column]);
    }
    // The margin shrinks the viewport and makes the room above it, so it is set before
    // PlaceHeadings reads the viewport's geometry.
    setViewportMargins(0, m_headings[0]->sizeHint().height(), 0, 0);
    PlaceHeadings();
}

// The width is the distance to the next column's left edge, so rounding leaves no gap: 100 pixels
// give columns at 0, 33 and 66, with widths 33, 33 and 34.
std::pair<int, int> MergeTextView::ColumnSpan(int column) const {
    const int width = viewport()->width();
    const int left = width * column / kColumns;
    return {left, width * (column + 1) / kColumns - left};
}

void MergeTextView::PlaceHeadings() {
    // The viewport can be resized before SetHeadings has made the labels.
    if (m_headings[0] == nullptr) {
        return;
    }
    const QRect text = viewport()->geometry();
    const int height = m_headings[0]->sizeHint().height();
    for (int column = 0; column < kColumns; ++column) {
        const auto [left, width] = ColumnSpan(column);
        // The labels are placed in the scroll area's coordinates, while ColumnSpan counts from the
        // viewport's left edge, hence the offset.
        m_headings[column]->setGeometry(text.x() + left, text.y() - height, width, height);
    }
}

uint32_t MergeTextView::LineNumber(uint32_t row, int column) const {
    const MergeRow& cell = m_rows[row];
    if (column == 1) {
        return m_resultNumbers[row];
    }
    const uint32_t line = column == 0 ? cell.newLine : cell.oldLine;
    // The files' lines are indexed from 0 and shown from 1, which leaves 0 free to mean room.
    return line == kNoLine ? 0 : line + 1;
}

int MergeTextView::RowHeight() const {
    return fontMetrics().height();
}

int MergeTextView::RowsInSight() const {
    // Counts whole rows only, and at least one, so that a page still moves the caret in a view
    // lower than a row.
    return std::max(1, viewport()->height() / RowHeight());
}

void MergeTextView::UpdateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    // The last value puts the last row at the bottom: 100 rows with 20 in sight give 0 to 80. When
    // all rows fit, the range is 0 to 0.
    bar->setRange(0, std::max(0, int(m_rows.size()) - RowsInSight()));
    bar->setPageStep(RowsInSight());
}

QColor MergeTextView::Background(const MergeRow& row, int column, bool hasLine) const {
    if (!hasLine) {
        return kRoom;
    }
    switch (m_result.blocks[row.block].kind) {
    case BlockKind::Common:
        break;
    case BlockKind::NewChange:
        return column == 2 ? kReplaced : kTaken;
    case BlockKind::MergeChange:
        return column == 0 ? QColor(Qt::white) : column == 1 ? kKept : kReplaced;
    case BlockKind::SameChange:
        return column == 2 ? kReplaced : kTaken;
    case BlockKind::Conflict:
        // Only the merged column turns blue with the decision; the new and old lines stay orange,
        // so the conflict can still be found. m_decided is indexed by block and needs an entry for
        // each conflict's block.
        return column == 1 && m_decided[row.block] ? kDecided : kConflict;
    }
    return Qt::white;
}

void MergeTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int height = RowHeight();
    const int first = verticalScrollBar()->value();
    // One row more than the whole ones, for the row cut by the lower edge: 205 pixels with rows of
    // 10 show 20 whole rows and half of another.
    const int last = std::min<int>(int(m_rows.size()), first + RowsInSight() + 1);
    painter.fillRect(viewport()->rect(), Qt::white);
    for (int r = first; r < last; ++r) {
        const MergeRow& row = m_rows[r];
        const int y = (r - first) * height;
        const bool lines[kColumns] = {row.newLine != kNoLine, row.resultLine != kNoLine,
                                      row.oldLine != kNoLine};
        for (int column = 0; column < kColumns; ++column) {
            const auto [left, width] = ColumnSpan(column);
            const QRect cell(left, y, width, height);
            painter.fillRect(cell, Background(row, column, lines[column]));
            if (lines[column]) {
                PaintCell(painter, cell, uint32_t(r), column);
            }
        }
        // Drawn after the row's cells, whose backgrounds would cover it, and one pixel short each
        // way, as a one-pixel outline adds that pixel to the rectangle's size.
        if (uint32_t(r) == m_caret) {
            painter.setPen(QPen(Qt::darkBlue, 1));
            painter.drawRect(0, y, viewport()->width() - 1, height - 1);
        }
    }
    painter.setPen(Qt::gray);
    for (int column = 1; column < kColumns; ++column) {
        const int left = ColumnSpan(column).first;
        painter.drawLine(left, 0, left, viewport()->height());
    }
    // Emitted once in the view's life, after everything is drawn.
    if (!m_painted) {
        m_painted = true;
        emit Painted();
    }
}

// The line's number in its gutter, " %5d | " as in a pane of the viewer, then its text.
void MergeTextView::PaintCell(QPainter& painter, const QRect& cell, uint32_t row, int column) {
    // The number is padded to the common width, so 12 at five digits becomes three spaces and
    // "12", and the texts of a column start at the same place in a fixed-width font.
    const QString gutter =
        QStringLiteral(" %1 | ").arg(LineNumber(row, column), m_numberDigits);
    // Keeps a long line out of the next column. The clip is taken off at the end, or the caret's
    // frame across all three columns would be cut to the last cell.
    painter.setClipRect(cell);
    painter.setPen(Qt::black);
    painter.drawText(cell.adjusted(kMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     gutter);
    const int textLeft = kMargin + fontMetrics().horizontalAdvance(gutter);
    painter.drawText(cell.adjusted(textLeft, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs,
                     CellText(row, column));
    painter.setClipping(false);
}

void MergeTextView::keyPressEvent(QKeyEvent* event) {
    const int page = RowsInSight();
    const int last = std::max(0, int(m_rows.size()) - 1);
    // Signed, so that a step above the first row goes negative and is clamped: from row 3, a page
    // of 20 gives -17 and then 0. Unsigned it would wrap round to the end.
    int row = int(m_caret);
    switch (event->key()) {
    case Qt::Key_Up:
        row -= 1;
        break;
    case Qt::Key_Down:
        row += 1;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = last;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    SetCaretRow(uint32_t(std::clamp(row, 0, last)));
}

void MergeTextView::mousePressEvent(QMouseEvent* event) {
    const int row = verticalScrollBar()->value() + int(event->position().y()) / RowHeight();
    // A click below the last row leaves the caret alone but still takes the focus.
    if (row < int(m_rows.size())) {
        SetCaretRow(uint32_t(row));
    }
    setFocus();
}

void MergeTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The height decides how many rows are in sight, and with it the range and the page step.
    UpdateScrollBar();
}

// The viewport's size changes with the scroll bar's showing too, not only with the view's.
bool MergeTextView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        PlaceHeadings();
    }
    // The base class hands the viewport's events on to paintEvent, mousePressEvent and
    // resizeEvent, so the resize has to go on to it too.
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace mergeview
