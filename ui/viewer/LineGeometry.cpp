#include "ui/viewer/LineGeometry.h"

#include "platform/DisplayWidth.h"
#include "ui/viewer/DiffDocument.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLine>

#include <algorithm>
#include <climits>
#include <cmath>

namespace viewer {

namespace {

constexpr int kTabColumns = 8;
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
    m_narrowWidth = std::max(1.0, metrics.horizontalAdvance(QLatin1Char('0')));
    m_cellWidth = static_cast<int>(std::ceil(m_narrowWidth));
    m_lineHeight = std::max(1, QFontMetrics(font).height());
}

LineGeometry::~LineGeometry() = default;

void LineGeometry::SetDocument(const DiffDocument* document) {
    m_document = document;
    m_laidOut.clear();
    m_longLines.clear();
}

void LineGeometry::SetView(int scrollX, int width) {
    if (scrollX == m_scrollX && width == m_width) {
        return;
    }
    m_scrollX = scrollX;
    m_width = width;
    std::erase_if(m_laidOut, [](const auto& entry) {
        const Segment& segment = entry.second->segment;
        return segment.start != 0 || !segment.reachesEnd;
    });
}

QString LineGeometry::Text(int line) const {
    for (const auto& [longLine, text] : m_longLines) {
        if (longLine == line) {
            return text;
        }
    }
    QString text = m_document ? m_document->Text(line) : QString();
    if (text.size() > kLongLine) {
        m_longLines.emplace_back(line, text);
    }
    return text;
}

void LineGeometry::KeepOnly(int first, int last, int keep) {
    const auto outside = [&](int line) { return line != keep && (line < first || line > last); };
    std::erase_if(m_laidOut, [&](const auto& entry) { return outside(entry.first); });
    std::erase_if(m_longLines, [&](const auto& entry) { return outside(entry.first); });
}

// Where the character at text[i] that starts at x ends.
double LineGeometry::Advance(double x, const QString& text, qsizetype i) const {
    const QChar c = text[i];
    if (c == u'\t') {
        const double tab = kTabColumns * m_narrowWidth;
        return (std::floor(x / tab) + 1) * tab;
    }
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

LineGeometry::Segment LineGeometry::SegmentOf(int line) const {
    Segment segment;
    // Read only: a write access would copy the whole text away from the cached one.
    const QString text = Text(line);
    if (text.size() <= kLongLine) {
        segment.text = text;
        return segment;
    }
    const double tab = kTabColumns * m_narrowWidth;
    const double firstX = m_scrollX - tab;
    const double lastX = m_scrollX + m_width + 3 * tab;
    double x = 0;
    qsizetype i = 0;
    while (i < text.size() && (x < firstX || text[i].isLowSurrogate())) {
        x = Advance(x, text, i++);
    }
    segment.start = i;
    segment.x = x;
    while (i < text.size() && (x < lastX || text[i].isLowSurrogate())) {
        x = Advance(x, text, i++);
    }
    segment.text = text.mid(segment.start, i - segment.start);
    segment.reachesEnd = i == text.size();
    return segment;
}

const LineGeometry::LaidOut& LineGeometry::Line(int line) const {
    std::unique_ptr<LaidOut>& entry = m_laidOut[line];
    if (!entry) {
        entry = std::make_unique<LaidOut>();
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
    }
    return *entry;
}

double LineGeometry::ColumnX(int line, int column) const {
    const LaidOut& laidOut = Line(line);
    const Segment& segment = laidOut.segment;
    if (column >= segment.start && column <= segment.start + segment.text.size()) {
        return segment.x +
               laidOut.layout.lineAt(0).cursorToX(static_cast<int>(column - segment.start));
    }
    const QString text = Text(line);
    double x = 0;
    for (qsizetype i = 0; i < column && i < text.size(); ++i) {
        x = Advance(x, text, i);
    }
    return x;
}

int LineGeometry::ColumnAt(int line, double x) const {
    const LaidOut& laidOut = Line(line);
    const double inSegment = x - laidOut.segment.x;
    const int column = inSegment < 0 ? 0 : laidOut.layout.lineAt(0).xToCursor(inSegment);
    return static_cast<int>(laidOut.segment.start + column);
}

} // namespace viewer
