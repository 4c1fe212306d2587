/*
 * Paints one line from a layout made beforehand, in layers whose order matters: background,
 * selected line feed, text with its formats, caret. Marks, selection and caret arrive as positions
 * of the whole line and are moved into the laid-out segment, which may be only a part of it; what
 * falls outside is not drawn.
 */
#include "ui/viewer/LinePainter.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace viewer {

namespace {

// The part of [from, to) that falls in a segment, in the segment's positions.
std::optional<QTextLayout::FormatRange> InSegment(qsizetype from, qsizetype to,
                                                  const LineGeometry::Segment& segment,
                                                  const QTextCharFormat& format) {
    const qsizetype length = segment.text.size();
    // With a segment of 50 characters from position 100, the range 90 to 120 becomes 0 to 20,
    // while 0 to 80 becomes 0 to 0 and is dropped as empty.
    from = std::clamp<qsizetype>(from - segment.start, 0, length);
    to = std::clamp<qsizetype>(to - segment.start, 0, length);
    if (to <= from) {
        return std::nullopt;
    }
    return QTextLayout::FormatRange{static_cast<int>(from), static_cast<int>(to - from), format};
}

} // namespace

int PaintLine(QPainter& painter, const LinePaint& line, const LineColours& colours) {
    const bool added = line.kind == RowKind::Added;
    if (added || line.kind == RowKind::Deleted || line.kind == RowKind::Filler) {
        painter.fillRect(0, line.y, line.width, line.lineHeight,
                         added                          ? colours.added
                         : line.kind == RowKind::Filler ? colours.filler
                                                        : colours.deleted);
    }
    const LineGeometry::Segment& segment = line.laidOut.segment;
    const QTextLine textLine = line.laidOut.layout.lineAt(0);

    QList<QTextLayout::FormatRange> formats;
    QTextCharFormat markFormat;
    markFormat.setBackground(added ? colours.addedWord : colours.deletedWord);
    markFormat.setForeground(added ? QColor(Qt::black) : QColor(Qt::white));
    for (const MarkSpan& mark : line.marks) {
        if (auto range = InSegment(mark.begin, mark.end, segment, markFormat)) {
            formats.append(*range);
        }
    }
    QTextCharFormat selectedFormat;
    selectedFormat.setBackground(line.highlight);
    selectedFormat.setForeground(line.highlightedText);
    if (line.selected) {
        const auto [from, to] = *line.selected;
        // Appended after the marks, so that the selection is drawn over a changed word they share.
        if (auto range = InSegment(from, to, segment, selectedFormat)) {
            formats.append(*range);
        }
    }
    // The line feed shows as one cell behind the text, a place that is known only when the segment
    // holds the line's end.
    if (line.lineFeedSelected && segment.reachesEnd) {
        painter.fillRect(QRectF(line.originX + textLine.naturalTextWidth(), line.y, line.cellWidth,
                                line.lineHeight),
                         line.highlight);
    }
    painter.setPen(Qt::black);
    line.laidOut.layout.draw(&painter, QPointF(line.originX, line.y), formats);
    if (line.caret) {
        const qsizetype column = *line.caret - segment.start;
        // A column equal to the size is the caret behind the last character, so it is still drawn.
        if (column >= 0 && column <= segment.text.size()) {
            const double x = line.originX + textLine.cursorToX(static_cast<int>(column));
            painter.fillRect(QRectF(x, line.y, 1, line.lineHeight), Qt::black);
        }
    }
    // Measured from the line's start, not from the view: a segment at x 400 with text 250 wide
    // gives 650.
    return segment.reachesEnd ? static_cast<int>(segment.x + textLine.naturalTextWidth()) : 0;
}

} // namespace viewer
