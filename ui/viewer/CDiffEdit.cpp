#include "ui/viewer/CDiffEdit.h"

#include "ui/common/Fonts.h"
#include "ui/common/Interaction.h"
#include "ui/common/PopupMenu.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

using viewer::TextPos;
using viewer::TextRange;

const QColor CDiffEdit::kAddedBackground(255, 255, 0);
const QColor CDiffEdit::kDeletedBackground(255, 80, 80);
const QColor CDiffEdit::kBackground(255, 255, 255);

namespace {

// Room between the frame and the first column, pixels.
constexpr int kTextMargin = 2;
constexpr int kTabColumns = 8;
// Longer lines are laid out only around the part in sight; columns before it are counted.
constexpr qsizetype kLongLine = 2000;
constexpr int kPixelLimit = INT_MAX / 4;

bool IsWide(char16_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || QChar::isHighSurrogate(c);
}

TextRange Ordered(TextPos a, TextPos b) {
    return a < b ? TextRange{a, b} : TextRange{b, a};
}

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

// The part of a line that is laid out: all of a short line, the part in sight of a long
// one; x is where it starts, in pixels from the line's start.
struct CDiffEdit::Segment {
    qsizetype start = 0;
    double x = 0;
    QString text;
    bool reachesEnd = true;
};

CDiffEdit::CDiffEdit(QWidget* parent) : QAbstractScrollArea(parent) {
    // The family the system's fixed font resolves to: a generic name would be passed over.
    setFont(ui::TextFont(QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family()));
    const QFontMetricsF metrics(font());
    m_narrowWidth = std::max(1.0, metrics.horizontalAdvance(QLatin1Char('0')));
    m_cellWidth = static_cast<int>(std::ceil(m_narrowWidth));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, kBackground);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    UpdateScrollBars();
}

CDiffEdit::~CDiffEdit() = default;

void CDiffEdit::SetDocument(std::shared_ptr<const viewer::DiffData> data) {
    m_document = viewer::DiffDocument(std::move(data));
    m_longLines.clear();
    m_anchor = m_caret = TextPos{};
    m_goalColumn = 0;
    m_widestPixels = 0;
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    m_paintPending = true;
    viewport()->update();
}

QString CDiffEdit::GetLine(int line) const {
    return LineText(line);
}

QString CDiffEdit::LineText(int line) const {
    for (const auto& [longLine, text] : m_longLines) {
        if (longLine == line) {
            return text;
        }
    }
    QString text = m_document.Text(line);
    if (text.size() > kLongLine) {
        m_longLines.emplace_back(line, text);
    }
    return text;
}

void CDiffEdit::KeepLongLinesInSight() {
    const int first = FirstVisibleLine();
    const int last = first + VisibleLines();
    std::erase_if(m_longLines, [&](const auto& entry) {
        return entry.first != m_caret.line && (entry.first < first || entry.first > last);
    });
}

TextRange CDiffEdit::GetSel() const {
    return Ordered(m_anchor, m_caret);
}

void CDiffEdit::SetSel(TextPos anchor, TextPos caret) {
    m_anchor = Clamped(anchor);
    m_caret = Clamped(caret);
    EnsureVisible(m_caret);
    viewport()->update();
}

int CDiffEdit::LineKind(int line) const {
    return viewer::LineKind(m_document, line);
}

int CDiffEdit::FirstVisibleLine() const {
    return verticalScrollBar()->value();
}

int CDiffEdit::LineHeight() const {
    return std::max(1, fontMetrics().height());
}

int CDiffEdit::VisibleLines() const {
    return std::max(1, viewport()->height() / LineHeight());
}

TextPos CDiffEdit::Clamped(TextPos pos) const {
    pos.line = std::clamp(pos.line, 0, GetLineCount() - 1);
    pos.column = std::clamp(pos.column, 0, static_cast<int>(LineText(pos.line).size()));
    return pos;
}

// Where a character that starts at x ends, in the fixed pitch of the text: Japanese
// characters take the width of the font's wide glyphs, tabs go to the next stop.
double CDiffEdit::Advance(double x, QChar c) const {
    if (c == u'\t') {
        const double tab = kTabColumns * m_narrowWidth;
        return (std::floor(x / tab) + 1) * tab;
    }
    if (c.isLowSurrogate()) {
        return x;
    }
    return x + (IsWide(c.unicode()) ? WideWidth() : m_narrowWidth);
}

// Measured when first needed: it loads the font of the Japanese glyphs, which a text
// without them never needs.
double CDiffEdit::WideWidth() const {
    if (!m_wideWidth) {
        m_wideWidth = std::max(1.0, QFontMetricsF(font()).horizontalAdvance(QChar(0x3042)));
    }
    return *m_wideWidth;
}

CDiffEdit::Segment CDiffEdit::SegmentOf(int line) const {
    Segment segment;
    // Read only: a write access would copy the whole text away from the cached one.
    const QString text = LineText(line);
    if (text.size() <= kLongLine) {
        segment.text = text;
        return segment;
    }
    const double tab = kTabColumns * m_narrowWidth;
    const double firstX = horizontalScrollBar()->value() - tab;
    const double lastX = horizontalScrollBar()->value() + viewport()->width() + 3 * tab;
    double x = 0;
    qsizetype i = 0;
    while (i < text.size() && (x < firstX || text[i].isLowSurrogate())) {
        x = Advance(x, text[i++]);
    }
    segment.start = i;
    segment.x = x;
    while (i < text.size() && (x < lastX || text[i].isLowSurrogate())) {
        x = Advance(x, text[i++]);
    }
    segment.text = text.mid(segment.start, i - segment.start);
    segment.reachesEnd = i == text.size();
    return segment;
}

std::unique_ptr<QTextLayout> CDiffEdit::Layout(const Segment& segment) const {
    auto layout = std::make_unique<QTextLayout>(segment.text, font(), viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabColumns * m_narrowWidth);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    textLine.setLineWidth(kPixelLimit);
    textLine.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

double CDiffEdit::ColumnX(int line, int column) const {
    const Segment segment = SegmentOf(line);
    if (column >= segment.start && column <= segment.start + segment.text.size()) {
        const auto layout = Layout(segment);
        return segment.x + layout->lineAt(0).cursorToX(static_cast<int>(column - segment.start));
    }
    const QString text = LineText(line);
    double x = 0;
    for (qsizetype i = 0; i < column && i < text.size(); ++i) {
        x = Advance(x, text[i]);
    }
    return x;
}

TextPos CDiffEdit::PosAt(const QPoint& point) const {
    const int row = point.y() < 0 ? -1 : point.y() / LineHeight();
    const int line = std::clamp(FirstVisibleLine() + row, 0, GetLineCount() - 1);
    const Segment segment = SegmentOf(line);
    const double x = point.x() - kTextMargin + horizontalScrollBar()->value() - segment.x;
    const auto layout = Layout(segment);
    const int column = x < 0 ? 0 : layout->lineAt(0).xToCursor(x);
    return {line, static_cast<int>(segment.start + column)};
}

void CDiffEdit::EnsureVisible(TextPos pos) {
    QScrollBar* vertical = verticalScrollBar();
    if (pos.line < vertical->value()) {
        vertical->setValue(pos.line);
    } else if (pos.line >= vertical->value() + VisibleLines()) {
        vertical->setValue(pos.line - VisibleLines() + 1);
    }
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = static_cast<int>(std::min<double>(ColumnX(pos.line, pos.column), kPixelLimit));
    const int width = viewport()->width() - 2 * kTextMargin;
    if (x < horizontal->value()) {
        horizontal->setValue(std::max(0, x - width / 4));
    } else if (x > horizontal->value() + width - m_cellWidth) {
        if (x > horizontal->maximum()) {
            m_widestPixels = std::max(m_widestPixels, x + m_cellWidth);
            UpdateScrollBars();
        }
        horizontal->setValue(x - width + width / 4);
    }
}

void CDiffEdit::UpdateScrollBars() {
    const int visible = VisibleLines();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, GetLineCount() - visible));
    vertical->setPageStep(visible);
    vertical->setSingleStep(1);
    const long long widest =
        std::max<long long>(std::llround(m_document.WidestColumns() * m_narrowWidth),
                            m_widestPixels) +
        2 * kTextMargin + m_cellWidth;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(
        0, static_cast<int>(std::clamp<long long>(widest - viewport()->width(), 0, kPixelLimit)));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(m_cellWidth * 4);
}

// The scroll bars count lines and pixels; every scroll repaints the lines in sight.
void CDiffEdit::scrollContentsBy(int, int) {}

void CDiffEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CDiffEdit::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int lineHeight = LineHeight();
    const int first = FirstVisibleLine();
    int widest = 0;
    for (int line = first, y = 0; line < GetLineCount() && y < viewport()->height();
         ++line, y += lineHeight) {
        widest = std::max(widest, PaintLine(painter, line, y));
    }
    painter.end();
    KeepLongLinesInSight();
    // The columns counted from the bytes are an upper bound; a wider line (a font whose
    // glyphs are wider than its digits) widens the scrolled range when it is first seen.
    if (widest > m_widestPixels) {
        m_widestPixels = widest;
        UpdateScrollBars();
    }
    if (m_paintPending) {
        m_paintPending = false;
        emit Painted();
    }
}

int CDiffEdit::PaintLine(QPainter& painter, int line, int y) const {
    const int lineHeight = LineHeight();
    const viewer::RowKind kind = m_document.Kind(line);
    if (kind == viewer::RowKind::Added || kind == viewer::RowKind::Deleted) {
        painter.fillRect(0, y, viewport()->width(), lineHeight,
                         kind == viewer::RowKind::Added ? kAddedBackground : kDeletedBackground);
    }
    const Segment segment = SegmentOf(line);
    const auto layout = Layout(segment);
    const double originX = kTextMargin + segment.x - horizontalScrollBar()->value();
    const QTextLine textLine = layout->lineAt(0);
    const bool active = hasFocus();
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;

    QList<QTextLayout::FormatRange> selections;
    const TextRange selection = GetSel();
    if (!selection.IsEmpty() && line >= selection.start.line && line <= selection.end.line) {
        const qsizetype length = segment.text.size();
        const qsizetype from = std::clamp<qsizetype>(
            (line == selection.start.line ? selection.start.column : 0) - segment.start, 0, length);
        const qsizetype to =
            line == selection.end.line
                ? std::clamp<qsizetype>(selection.end.column - segment.start, 0, length)
                : length;
        QTextCharFormat format;
        format.setBackground(palette().brush(group, QPalette::Highlight));
        format.setForeground(palette().brush(group, QPalette::HighlightedText));
        if (to > from) {
            selections.append({static_cast<int>(from), static_cast<int>(to - from), format});
        }
        if (line < selection.end.line && segment.reachesEnd) {
            // The line feed is selected too.
            painter.fillRect(
                QRectF(originX + textLine.naturalTextWidth(), y, m_cellWidth, lineHeight),
                format.background());
        }
    }
    painter.setPen(Qt::black);
    layout->draw(&painter, QPointF(originX, y), selections);
    if (active && line == m_caret.line) {
        const qsizetype column = m_caret.column - segment.start;
        if (column >= 0 && column <= segment.text.size()) {
            const double x = originX + textLine.cursorToX(static_cast<int>(column));
            painter.fillRect(QRectF(x, y, 1, lineHeight), Qt::black);
        }
    }
    return segment.reachesEnd ? static_cast<int>(segment.x + textLine.naturalTextWidth()) : 0;
}

TextPos CDiffEdit::Moved(int key, Qt::KeyboardModifiers modifiers) const {
    TextPos pos = m_caret;
    const bool control = modifiers & Qt::ControlModifier;
    const int last = GetLineCount() - 1;
    const auto length = [this](int line) { return static_cast<int>(LineText(line).size()); };
    switch (key) {
    case Qt::Key_Left:
        if (pos.column > 0) {
            const QString text = LineText(pos.line);
            pos.column -= pos.column >= 2 && text[pos.column - 1].isLowSurrogate() ? 2 : 1;
        } else if (pos.line > 0) {
            pos = {pos.line - 1, length(pos.line - 1)};
        }
        break;
    case Qt::Key_Right:
        if (pos.column < length(pos.line)) {
            const QString text = LineText(pos.line);
            pos.column += text[pos.column].isHighSurrogate() ? 2 : 1;
        } else if (pos.line < last) {
            pos = {pos.line + 1, 0};
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int step = key == Qt::Key_Up || key == Qt::Key_Down ? 1 : VisibleLines();
        pos.line += key == Qt::Key_Up || key == Qt::Key_PageUp ? -step : step;
        pos.line = std::clamp(pos.line, 0, last);
        pos.column = std::min(m_goalColumn, length(pos.line));
        break;
    }
    case Qt::Key_Home:
        pos = control ? TextPos{} : TextPos{pos.line, 0};
        break;
    case Qt::Key_End:
        pos = control ? TextPos{last, length(last)} : TextPos{pos.line, length(pos.line)};
        break;
    default:
        break;
    }
    return pos;
}

void CDiffEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        OnCopyRegion();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        const int last = GetLineCount() - 1;
        SetSel(TextPos{}, TextPos{last, static_cast<int>(LineText(last).size())});
        return;
    }
    const int key = event->key();
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (event->modifiers() & Qt::AltModifier) {
            break;
        }
        const TextPos pos = Moved(key, event->modifiers());
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        SetSel(extend ? m_anchor : pos, pos);
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp &&
            key != Qt::Key_PageDown) {
            m_goalColumn = m_caret.column;
        }
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A multi-line control takes Enter: it does not end the window.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            return;
        }
        break;
    default:
        break;
    }
    event->ignore();
}

void CDiffEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        OnRButtonDown(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const TextPos pos = PosAt(event->position().toPoint());
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    SetSel(extend ? m_anchor : pos, pos);
    m_goalColumn = m_caret.column;
}

void CDiffEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    SetSel(m_anchor, PosAt(event->position().toPoint()));
    m_goalColumn = m_caret.column;
}

void CDiffEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const TextPos pos = PosAt(event->position().toPoint());
    const QString text = LineText(pos.line);
    int from = pos.column;
    int to = pos.column;
    while (from > 0 && IsWordCharacter(text[from - 1])) {
        --from;
    }
    while (to < text.size() && IsWordCharacter(text[to])) {
        ++to;
    }
    SetSel(TextPos{pos.line, from}, TextPos{pos.line, to});
    m_goalColumn = m_caret.column;
}

// From the keyboard's menu key; the mouse's right button is served at its press.
void CDiffEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() != QContextMenuEvent::Mouse) {
        const int x = kTextMargin - horizontalScrollBar()->value() +
                      static_cast<int>(ColumnX(m_caret.line, m_caret.column));
        const int y = (m_caret.line - FirstVisibleLine() + 1) * LineHeight();
        OnRButtonDown(viewport()->mapToGlobal(QPoint(x, y)));
    }
    event->accept();
}

void CDiffEdit::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CDiffEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CDiffEdit::OnRButtonDown(const QPoint& globalPos) {
    activateWindow();
    const std::unique_ptr<QMenu> menu = ui::LoadPopupMenu(0, this);
    if (GetSel().IsEmpty()) {
        ui::MenuItem(*menu, res::ID_COPY_LINES)->setEnabled(false);
        ui::MenuItem(*menu, res::ID_COPY_REGION)->setEnabled(false);
    }
    const int command = ui::MenuCommand(ui::CurrentInteraction().PopupMenu(*menu, globalPos));
    activateWindow();
    RunCommand(command);
}

void CDiffEdit::RunCommand(int command) {
    switch (command) {
    case res::ID_COPY_LINES:
        OnCopyLines();
        break;
    case res::ID_COPY_REGION:
        OnCopyRegion();
        break;
    case res::ID_NEXT_CHANGE:
        OnNextChange();
        break;
    case res::ID_PREV_CHANGE:
        OnPrevChange();
        break;
    default:
        break;
    }
}

void CDiffEdit::OnCopyLines() {
    QApplication::clipboard()->setText(viewer::CopiedLines(m_document, GetSel()));
}

void CDiffEdit::OnCopyRegion() {
    const TextRange selection = GetSel();
    if (!selection.IsEmpty()) {
        QApplication::clipboard()->setText(viewer::SelectedText(m_document, selection));
    }
}

void CDiffEdit::Jump(std::optional<int> line, const char* notFound) {
    if (line) {
        SetSel(viewer::LineHead(*line));
    } else {
        ui::ShowMessageBox(this, QString::fromUtf8(notFound));
    }
}

void CDiffEdit::OnNextChange() {
    Jump(viewer::NextChangeLine(m_document, GetSel().start.line), "次はありません");
}

void CDiffEdit::OnPrevChange() {
    Jump(viewer::PrevChangeLine(m_document, GetSel().start.line), "前はありません");
}

void CDiffEdit::SearchText(const QString& text, bool forward) {
    if (text.isEmpty()) {
        return;
    }
    if (const auto found = viewer::FindText(m_document, text, GetSel(), forward)) {
        SetSel(*found);
    } else {
        ui::ShowMessageBox(this, QStringLiteral("見つかりません"));
    }
}
