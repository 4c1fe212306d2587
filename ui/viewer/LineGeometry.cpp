/*
 * Turns columns of a line into pixel positions and back, and builds the text layouts that are
 * drawn. Line hands out a cached layout or makes one from SegmentOf, which picks the stretch of
 * text to lay out for the current view. Within that stretch the layout gives the positions;
 * outside it Advance adds up character widths, from the line's start or from a piece start that
 * PieceX has measured. Layouts of partial lines go when SetView changes the view, while measured
 * piece starts stay until SetDocument.
 */
#include "ui/viewer/LineGeometry.h"

#include "platform/DisplayWidth.h"
#include "ui/viewer/DiffDocument.h"
#include "ui/viewer/LinePieces.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLine>

#include <algorithm>
#include <climits>
#include <cmath>

namespace viewer {

namespace {

using platform::kTabColumns;
// Longer lines are laid out only around the part in sight.
constexpr qsizetype kLongLine = 2000;
constexpr int kPixelLimit = INT_MAX / 4;

// The character that text[i] begins: a surrogate pair counts whole.
char32_t CharacterAt(const QString& text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    return c.unicode();
}

} // namespace

LineGeometry::LineGeometry(const QFont& font) : m_font(font) {
    const QFontMetricsF metrics(font);
    // At least 1, because Advance divides by a tab width made from it and a font without a digit's
    // width would make that zero.
    m_narrowWidth = std::max(1.0, metrics.horizontalAdvance(QLatin1Char('0')));
    m_cellWidth = static_cast<int>(std::ceil(m_narrowWidth));
    m_lineHeight = std::max(1, QFontMetrics(font).height());
}

LineGeometry::~LineGeometry() = default;

void LineGeometry::SetDocument(const DiffDocument* document) {
    m_document = document;
    m_laidOut.clear();
    m_pieceX.clear();
}

void LineGeometry::SetView(int scrollX, int width) {
    if (scrollX == m_scrollX && width == m_width) {
        return;
    }
    m_scrollX = scrollX;
    m_width = width;
    // A segment that starts at 0 and reaches the end holds the entire line and is the same in any
    // view, so it stays; the others were cut for the old view. m_pieceX is left alone, as it does
    // not depend on scrolling.
    std::erase_if(m_laidOut, [](const auto& entry) {
        const Segment& segment = entry.second->segment;
        return segment.start != 0 || !segment.reachesEnd;
    });
}

void LineGeometry::KeepOnly(int first, int last, int keep) {
    const auto outside = [&](int line) { return line != keep && (line < first || line > last); };
    std::erase_if(m_laidOut, [&](const auto& entry) { return outside(entry.first); });
}

// Where the character at text[i] that starts at x ends.
double LineGeometry::Advance(double x, const QString& text, qsizetype i) const {
    const QChar c = text[i];
    if (c == u'\t') {
        // With digits 7 pixels wide and stops 8 digits apart a tab is 56: from x = 60 it ends at
        // 112, and from 56, already on a stop, at 112 too.
        const double tab = kTabColumns * m_narrowWidth;
        return (std::floor(x / tab) + 1) * tab;
    }
    // The high half has taken the full width of the pair, so the low half adds nothing.
    if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
        return x;
    }
    return x +
           (platform::CharacterColumns(CharacterAt(text, i)) == 2 ? WideWidth() : m_narrowWidth);
}

// Measured when first needed: it loads the font of the Japanese glyphs, which a text
// without them never needs.
double LineGeometry::WideWidth() const {
    if (!m_wideWidth) {
        m_wideWidth = std::max(1.0, QFontMetricsF(m_font).horizontalAdvance(QChar(0x3042)));
    }
    return *m_wideWidth;
}

double LineGeometry::PieceX(int line, size_t piece) const {
    const LinePieces& pieces = *m_document->Pieces(line);
    std::vector<double>& xs = m_pieceX[line];
    if (xs.empty()) {
        xs.push_back(0);
    }
    const qsizetype columns = m_document->Length(line) - pieces.Length();
    // xs[k] is where piece k starts, which is also where piece k - 1 ends, so each round measures
    // one more piece from the last entry. With 3 pieces the list grows to 4 entries at most, the
    // fourth being the line's end.
    while (xs.size() <= piece && xs.size() <= pieces.Count()) {
        const qsizetype start = columns + pieces.PositionOf(xs.size() - 1);
        double x = xs.back();
        const QString text = m_document->TextPart(line, start, start + 1).text;
        for (qsizetype i = 0; i < text.size(); ++i) {
            x = Advance(x, text, i);
        }
        xs.push_back(x);
    }
    return xs[std::min(piece, xs.size() - 1)];
}

size_t LineGeometry::PieceAtX(int line, double x) const {
    const size_t count = m_document->Pieces(line)->Count();
    size_t piece = 0;
    while (piece + 1 < count && PieceX(line, piece + 1) <= x) {
        ++piece;
    }
    return piece;
}

// The part in sight, from a tab's width before the view to three after it.
LineGeometry::Segment LineGeometry::SegmentOf(int line) const {
    Segment segment;
    const LinePieces* pieces = m_document ? m_document->Pieces(line) : nullptr;
    DiffDocument::Part part{0, m_document && !pieces ? m_document->Text(line) : QString()};
    if (!pieces && part.text.size() <= kLongLine) {
        segment.text = part.text;
        return segment;
    }
    const double tab = kTabColumns * m_narrowWidth;
    // Scrolled to 1000 in a view 800 wide, with tabs of 56, the segment runs from about 944 to
    // 1968.
    const double firstX = m_scrollX - tab;
    const double lastX = m_scrollX + m_width + 3 * tab;
    double x = 0;
    const qsizetype length = pieces ? m_document->Length(line) : part.text.size();
    // The pieces from the one in sight on, decoded one after the other as the walk needs.
    size_t piece = 0;
    if (pieces) {
        piece = PieceAtX(line, firstX);
        x = PieceX(line, piece);
        const qsizetype start = length - pieces->Length() + pieces->PositionOf(piece);
        part = m_document->TextPart(line, start, start + 1);
    }
    const auto more = [&] {
        if (!pieces || ++piece >= pieces->Count()) {
            return false;
        }
        const qsizetype start = length - pieces->Length() + pieces->PositionOf(piece);
        part.text += m_document->TextPart(line, start, start + 1).text;
        return true;
    };
    qsizetype i = 0;
    // Passes over what lies before firstX. more() has to run before part.text[i] is read, and a
    // low surrogate is skipped along with its high half, so that the segment does not begin inside
    // a pair.
    while ((i < part.text.size() || more()) && (x < firstX || part.text[i].isLowSurrogate())) {
        x = Advance(x, part.text, i++);
    }
    segment.start = part.start + i;
    segment.x = x;
    while ((i < part.text.size() || more()) && (x < lastX || part.text[i].isLowSurrogate())) {
        x = Advance(x, part.text, i++);
    }
    segment.text = part.text.mid(segment.start - part.start, part.start + i - segment.start);
    // Holds as well for a line that ends before firstX: its segment is empty, and x is where the
    // line ends.
    segment.reachesEnd = part.start + i == length;
    return segment;
}

// Laid out in full before it is kept: a line whose text could not be made is not kept.
const LineGeometry::LaidOut& LineGeometry::Line(int line) const {
    if (const auto found = m_laidOut.find(line); found != m_laidOut.end()) {
        return *found->second;
    }
    auto entry = std::make_unique<LaidOut>();
    entry->segment = SegmentOf(line);
    QTextLayout& layout = entry->layout;
    layout.setText(entry->segment.text);
    layout.setFont(m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabColumns * m_narrowWidth);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(kPixelLimit);
    textLine.setPosition(QPointF(0, 0));
    layout.endLayout();
    // The reference holds until SetDocument, SetView or KeepOnly drops the entry.
    return *m_laidOut.emplace(line, std::move(entry)).first->second;
}

double LineGeometry::ColumnX(int line, int column) const {
    const LaidOut& laidOut = Line(line);
    const Segment& segment = laidOut.segment;
    // The segment's end counts as inside: with start 300 and 200 characters, columns 300 to 500
    // come from the layout and the others are counted.
    if (column >= segment.start && column <= segment.start + segment.text.size()) {
        return segment.x +
               laidOut.layout.lineAt(0).cursorToX(static_cast<int>(column - segment.start));
    }
    double x = 0;
    DiffDocument::Part part{0, QString()};
    if (const LinePieces* pieces = m_document->Pieces(line)) {
        const qsizetype columns = m_document->Length(line) - pieces->Length();
        const size_t piece = pieces->PieceAt(std::max<qsizetype>(0, column - columns));
        x = PieceX(line, piece);
        part = m_document->TextPart(line, columns + pieces->PositionOf(piece), column);
    } else {
        part.text = m_document->Text(line);
    }
    for (qsizetype i = part.start; i < column && i - part.start < part.text.size(); ++i) {
        x = Advance(x, part.text, i - part.start);
    }
    return x;
}

int LineGeometry::ColumnAt(int line, double x) const {
    const LaidOut& laidOut = Line(line);
    const double inSegment = x - laidOut.segment.x;
    // The answer stays within the segment: an x left of it gives its first column, one right of it
    // its end.
    const int column = inSegment < 0 ? 0 : laidOut.layout.lineAt(0).xToCursor(inSegment);
    return static_cast<int>(laidOut.segment.start + column);
}

} // namespace viewer
