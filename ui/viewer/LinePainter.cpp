/*
 * Paints one line in two steps that share a LinePaint: first the fills, then the text and the
 * caret. Marks, selection and caret come as positions of the whole line, of which the first ones
 * are the gutter's. Those are measured with the font's metrics at a fixed place, while the later
 * ones are moved into the laid-out segment and measured by its layout. Fills go from the row's
 * colour over the marks to the selection, so that a later one covers an earlier one.
 */
#include "ui/viewer/LinePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace viewer {

namespace {

// The part of [from, to) that falls in a segment, in the segment's positions.
std::optional<std::pair<int, int>> InSegment(qsizetype from, qsizetype to,
                                             const LineGeometry::Segment& segment) {
    const qsizetype length = segment.text.size();
    // For a segment of 200 characters that starts at 300, [250, 320) becomes 0 to 20. A range
    // wholly outside has both ends clamped to the same edge and gives nothing.
    from = std::clamp<qsizetype>(from - segment.start, 0, length);
    to = std::clamp<qsizetype>(to - segment.start, 0, length);
    if (to <= from) {
        return std::nullopt;
    }
    return std::pair(static_cast<int>(from), static_cast<int>(to));
}

qsizetype GutterLength(const LinePaint& line) {
    return line.gutter.size();
}

double GutterX(const LinePaint& line, qsizetype position) {
    return line.gutterX +
           QFontMetricsF(line.laidOut.layout.font()).horizontalAdvance(line.gutter.left(position));
}

// The cells of [from, to) of the gutter, or nothing.
std::optional<QRectF> GutterCells(const LinePaint& line, qsizetype from, qsizetype to) {
    // With a gutter of 12 characters, a selection of [8, 40) gives the cells 8 to 12 here;
    // FillText takes the rest from 12 on.
    from = std::clamp<qsizetype>(from, 0, GutterLength(line));
    to = std::clamp<qsizetype>(to, 0, GutterLength(line));
    if (to <= from) {
        return std::nullopt;
    }
    const double left = GutterX(line, from);
    return QRectF(left, line.y, GutterX(line, to) - left, line.lineHeight);
}

// The cells of [from, to) of the text that scrolls, cut at the gutter.
void FillText(QPainter& painter, const LinePaint& line, qsizetype from, qsizetype to,
              const QBrush& brush) {
    const auto range = InSegment(std::max(from, GutterLength(line)), to, line.laidOut.segment);
    if (!range) {
        return;
    }
    const QTextLine textLine = line.laidOut.layout.lineAt(0);
    // With textLeft at 90, a range from 70 to 130 is filled from 90, and one from 70 to 80 has
    // scrolled under the gutter and is not filled.
    const double left = std::max(line.textLeft, line.originX + textLine.cursorToX(range->first));
    const double right = line.originX + textLine.cursorToX(range->second);
    if (right > left) {
        painter.fillRect(QRectF(left, line.y, right - left, line.lineHeight), brush);
    }
}

QColor MarkBackground(const LinePaint& line, const LineColours& colours) {
    // Every kind but Added gets the deleted colours, here and in MarkText.
    return line.kind == RowKind::Added ? colours.addedWord : colours.deletedWord;
}

QColor MarkText(const LinePaint& line, const LineColours& colours) {
    return line.kind == RowKind::Added ? colours.addedWordText : colours.deletedWordText;
}

void PaintGutterText(QPainter& painter, const LinePaint& line) {
    if (line.gutter.isEmpty()) {
        return;
    }
    // drawText takes the baseline, not the top of the line, so the ascent is added to y.
    const QPointF baseline(line.gutterX,
                           line.y + QFontMetricsF(line.laidOut.layout.font()).ascent());
    painter.setFont(line.laidOut.layout.font());
    painter.setPen(Qt::black);
    painter.drawText(baseline, line.gutter);
    if (line.selected) {
        if (const auto cells = GutterCells(line, line.selected->first, line.selected->second)) {
            // The whole gutter is drawn again, clipped to the selected cells, so that its glyphs
            // fall exactly on those drawn in black; save and restore keep the clip from the
            // painting that follows.
            painter.save();
            painter.setClipRect(*cells);
            painter.setPen(line.highlightedText.color());
            painter.drawText(baseline, line.gutter);
            painter.restore();
        }
    }
}

} // namespace

void PaintLineBackground(QPainter& painter, const LinePaint& line, const LineColours& colours) {
    const bool added = line.kind == RowKind::Added;
    // Rows of other kinds get no fill and show what the view has painted beneath them.
    if (added || line.kind == RowKind::Deleted || line.kind == RowKind::Filler) {
        painter.fillRect(0, line.y, line.width, line.lineHeight,
                         added                          ? colours.added
                         : line.kind == RowKind::Filler ? colours.filler
                                                        : colours.deleted);
    }
    for (const MarkSpan& mark : line.marks) {
        FillText(painter, line, mark.begin, mark.end, MarkBackground(line, colours));
    }
    if (line.selected) {
        const auto [from, to] = *line.selected;
        FillText(painter, line, from, to, line.highlight);
        if (const auto cells = GutterCells(line, from, to)) {
            painter.fillRect(*cells, line.highlight);
        }
    }
    const LineGeometry::Segment& segment = line.laidOut.segment;
    if (line.lineFeedSelected && segment.reachesEnd) {
        // The segment's text starts at originX, so its width leads to the line's end; the selected
        // line feed shows as one cell there, left out whole when it would start under the gutter.
        const double end = line.originX + line.laidOut.layout.lineAt(0).naturalTextWidth();
        if (end >= line.textLeft) {
            painter.fillRect(QRectF(end, line.y, line.cellWidth, line.lineHeight), line.highlight);
        }
    }
}

int PaintLineText(QPainter& painter, const LinePaint& line, const LineColours& colours) {
    const LineGeometry::Segment& segment = line.laidOut.segment;
    const QTextLine textLine = line.laidOut.layout.lineAt(0);
    QList<QTextLayout::FormatRange> formats;
    QTextCharFormat markFormat;
    markFormat.setForeground(MarkText(line, colours));
    for (const MarkSpan& mark : line.marks) {
        if (auto range = InSegment(mark.begin, mark.end, segment)) {
            formats.append({range->first, range->second - range->first, markFormat});
        }
    }
    QTextCharFormat selectedFormat;
    selectedFormat.setForeground(line.highlightedText);
    if (line.selected) {
        if (auto range = InSegment(line.selected->first, line.selected->second, segment)) {
            formats.append({range->first, range->second - range->first, selectedFormat});
        }
    }
    // Drawn before the clip below is set, which would cut the gutter away.
    PaintGutterText(painter, line);
    painter.save();
    // Cut at the gutter only: a stroke below the line's box stays.
    painter.setClipRect(QRectF(line.textLeft, line.y - line.lineHeight, line.width,
                               3.0 * line.lineHeight));
    painter.setPen(Qt::black);
    line.laidOut.layout.draw(&painter, QPointF(line.originX, line.y), formats);
    painter.restore();
    if (line.caret) {
        const qsizetype column = *line.caret;
        std::optional<double> x;
        // The caret may stand in the gutter, in the segment or just after its last character; in a
        // part of the line that is not laid out it has no x and is not drawn.
        if (column < GutterLength(line)) {
            x = GutterX(line, column);
        } else if (column >= segment.start && column <= segment.start + segment.text.size()) {
            x = line.originX + textLine.cursorToX(static_cast<int>(column - segment.start));
        }
        // A gutter position is left of textLeft by nature, so only a caret in the scrolling text
        // is checked against it.
        if (x && (column < GutterLength(line) || *x >= line.textLeft)) {
            painter.fillRect(QRectF(*x, line.y, 1, line.lineHeight), Qt::black);
        }
    }
    // Measured from the line's start, not from the view, so scrolling does not change it: a
    // segment at x = 944 with text 300 wide gives 1244. The segment need only reach the line's
    // end, not begin at its start.
    return segment.reachesEnd ? static_cast<int>(segment.x + textLine.naturalTextWidth()) : 0;
}

} // namespace viewer
