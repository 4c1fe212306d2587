/*
 * Shows a diff document as rows of text and turns keys, mouse and commands into a caret, a
 * selection, copies, jumps and searches. The rows come from m_document and pixel positions from
 * m_geometry, which is told the scroll offset and view width before columns are measured. Input
 * handlers work out a position and hand it to SetSel, while jumps and search hits place the view
 * themselves and set anchor and caret directly; both ask for a repaint, which reads the state
 * afresh. The vertical bar counts lines, the horizontal one pixels, and the number columns never
 * scroll. Work run through Guarded turns a failed allocation into one signal per document.
 */
#include "ui/viewer/CDiffEdit.h"

#include "res/ResourceIds.h"
#include "ui/common/Fonts.h"
#include "ui/common/Interaction.h"
#include "ui/common/PopupMenu.h"
#include "ui/viewer/CaretMotion.h"
#include "ui/viewer/LinePainter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

using viewer::TextPos;
using viewer::TextRange;

const QColor CDiffEdit::kAddedBackground(255, 255, 0);
const QColor CDiffEdit::kDeletedBackground(255, 80, 80);
// The changed words stand out from their line by a contrast of at least 3:1, and their
// text on them by at least 4.5:1.
const QColor CDiffEdit::kAddedWordBackground(200, 120, 0);
const QColor CDiffEdit::kDeletedWordBackground(140, 0, 0);
const QColor CDiffEdit::kAddedWordText(0, 0, 0);
const QColor CDiffEdit::kDeletedWordText(255, 255, 255);
const QColor CDiffEdit::kFillerBackground(208, 208, 208);
const QColor CDiffEdit::kBackground(255, 255, 255);
// Must stay below the colours it is built from: statics of one file are initialised in the order
// of their definitions, so above them it would read colours not yet constructed.
const viewer::LineColours CDiffEdit::kColours{
    kAddedBackground, kDeletedBackground, kAddedWordBackground, kDeletedWordBackground,
    kAddedWordText,   kDeletedWordText,   kFillerBackground};

namespace {

// Room between the frame and the first column, pixels.
constexpr int kTextMargin = 2;
// Pixel positions are worked out as double or long long and cut to this, about 536 million, before
// they become int, so that adding a view's width to one cannot overflow.
constexpr int kPixelLimit = INT_MAX / 4;

// The fixed-pitch font of the text, by the family the system's fixed font resolves to: a
// generic name such as "monospace" in a list of families would be passed over.
QFont TextFont() {
    return ui::TextFont(QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family());
}

TextRange Ordered(TextPos a, TextPos b) {
    return a < b ? TextRange{a, b} : TextRange{b, a};
}

} // namespace

CDiffEdit::CDiffEdit(QWidget* parent)
    : QAbstractScrollArea(parent), m_geometry(std::make_unique<viewer::LineGeometry>(TextFont())) {
    // The same font that the geometry measures with; the two must not differ.
    setFont(TextFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Base, kBackground);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    // Qt fills the viewport with the base colour before each paint, so the room below the last
    // line needs no drawing.
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // Bars shown or hidden by need would change the viewport's size, from which UpdateScrollBars
    // works out the very ranges that decide the need.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // These two connections are what repaints after a scroll, since scrollContentsBy moves
    // nothing. update() only schedules, so several scrolls in one event end in one paint.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    // Has to come before anything that calls UpdateActions, which uses the two copy actions
    // without a null check.
    CreateActions();
    UpdateScrollBars();
}

CDiffEdit::~CDiffEdit() = default;

// Only bad_alloc ends here; other exceptions pass on. Nothing is rolled back: what the command
// changed before the failure stays changed.
template <class Command> void CDiffEdit::Guarded(Command command) {
    try {
        command();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    }
}

// Said after the event that met it, so that no box opens inside a paint.
void CDiffEdit::ReportOutOfMemory() {
    // SetDocument alone clears the flag, so a text whose every repaint fails still gives one
    // signal. The timer is bound to this edit and does not fire once the edit is gone.
    if (!m_memoryReported) {
        m_memoryReported = true;
        QTimer::singleShot(0, this, &CDiffEdit::OutOfMemory);
    }
}

// The commands of menu 129 popup 0 with the edit's own shortcuts: Ctrl+C is the region
// copy. Select all has no menu item.
void CDiffEdit::CreateActions() {
    const std::pair<int, void (CDiffEdit::*)()> handlers[] = {
        {res::ID_COPY_LINES, &CDiffEdit::OnCopyLines},
        {res::ID_COPY_REGION, &CDiffEdit::OnCopyRegion},
        {res::ID_NEXT_CHANGE, &CDiffEdit::OnNextChange},
        {res::ID_PREV_CHANGE, &CDiffEdit::OnPrevChange},
    };
    // Loaded only for its captions and deleted at the end of this function; the actions are new
    // objects owned by the edit.
    const std::unique_ptr<QMenu> menu = ui::LoadPopupMenu(0);
    for (const auto& [command, handler] : handlers) {
        auto* action = new QAction(ui::MenuItem(*menu, command)->text(), this);
        // The number kept here is what Action() searches by.
        action->setData(command);
        connect(action, &QAction::triggered, this, handler);
        m_actions.push_back(action);
    }
    Action(res::ID_COPY_REGION)->setShortcut(QKeySequence::Copy);
    auto* selectAll = new QAction(this);
    selectAll->setShortcut(QKeySequence::SelectAll);
    connect(selectAll, &QAction::triggered, this,
            [this] { Guarded([this] { SetSel(viewer::WholeText(m_document)); }); });
    m_actions.push_back(selectAll);
    for (QAction* action : m_actions) {
        // Each shortcut works only while this very edit has the focus. Two panes in one window
        // both own Ctrl+C, and with a window-wide context the key would be ambiguous.
        action->setShortcutContext(Qt::WidgetShortcut);
        addAction(action);
    }
    UpdateActions();
}

QAction* CDiffEdit::Action(int command) const {
    for (QAction* action : m_actions) {
        // The select-all action carries no number and reads as 0, so 0 must match nothing;
        // otherwise a command of 0 would select the whole text.
        if (action->data().toInt() == command && command != 0) {
            return action;
        }
    }
    return nullptr;
}

// Has to follow every change of anchor or caret. The right-button menu copies the enabled state
// from these actions.
void CDiffEdit::UpdateActions() {
    const bool selected = !GetSel().IsEmpty();
    Action(res::ID_COPY_LINES)->setEnabled(selected);
    Action(res::ID_COPY_REGION)->setEnabled(selected);
}

void CDiffEdit::SetDocument(viewer::DiffDocument document,
                            std::shared_ptr<viewer::WordMarkCache> marks) {
    m_document = std::move(document);
    m_marks = std::move(marks);
    // Told after the move, with the address of the member: the parameter ends with this call.
    m_geometry->SetDocument(&m_document);
    m_anchor = m_caret = TextPos{};
    m_goalColumn = 0;
    // A width measured in the old text would keep the new one's range too wide, so it is cleared
    // before UpdateScrollBars.
    m_widestPixels = 0;
    m_memoryReported = false;
    UpdateActions();
    UpdateScrollBars();
    // The new ranges may still admit the old offsets, so setting the ranges alone would not bring
    // the view back to the start.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    // The next paintEvent takes this flag and emits Painted once, even if the painting itself ran
    // out of memory.
    m_paintPending = true;
    viewport()->update();
}

void CDiffEdit::SetDocument(std::shared_ptr<const viewer::DiffData> data) {
    // The cache is made before data is moved into the document below. Null data, or a view that is
    // no difference, has no word marks.
    auto marks = data && data->mode == viewer::ViewMode::Difference
                     ? std::make_shared<viewer::WordMarkCache>(data)
                     : nullptr;
    SetDocument(viewer::DiffDocument(std::move(data)), std::move(marks));
}

QString CDiffEdit::GetLine(int line) const {
    return m_document.Text(line);
}

TextRange CDiffEdit::GetSel() const {
    return Ordered(m_anchor, m_caret);
}

// Both ends are clamped to the document, so a caller may pass places outside it. The goal column
// is left to the caller, because an up or down move must keep it.
void CDiffEdit::SetSel(TextPos anchor, TextPos caret) {
    m_anchor = viewer::ClampedPos(m_document, anchor);
    m_caret = viewer::ClampedPos(m_document, caret);
    EnsureVisible(m_caret);
    UpdateActions();
    viewport()->update();
}

int CDiffEdit::FirstVisibleLine() const {
    return verticalScrollBar()->value();
}

int CDiffEdit::LineHeight() const {
    return m_geometry->LineHeight();
}

// With cells 8 pixels wide, 120 columns need 15 + 120 = 135 cells, or 1080 pixels, and 4 more for
// the two margins, besides the frame and the bar. The 15 is a fixed allowance, independent of the
// document's own gutter.
int CDiffEdit::WidthForColumns(int columns) const {
    constexpr int kNumberColumns = 15;
    return 2 * frameWidth() + 2 * kTextMargin + (kNumberColumns + columns) * m_geometry->CellWidth() +
           verticalScrollBar()->sizeHint().width();
}

// Whole lines only: 100 pixels at 16 a line give 6, though PaintLines also draws the cut-off
// seventh. At least 1, so that paging and EnsureVisible still work in a view lower than one line.
int CDiffEdit::VisibleLines() const {
    return std::max(1, viewport()->height() / LineHeight());
}

std::vector<viewer::MarkSpan> CDiffEdit::LineMarks(int line) const {
    const viewer::RowKind kind = m_document.Kind(line);
    const auto place = m_document.PlaceOf(line);
    if (!m_marks || !place ||
        (kind != viewer::RowKind::Added && kind != viewer::RowKind::Deleted)) {
        return {};
    }
    // The cache counts from the start of the file line's text, the view from the start of the
    // number columns. With 12 number columns a mark from 3 to 7 becomes 15 to 19. The shift is
    // made in a local vector, so the shared cache keeps its own positions.
    std::vector<viewer::MarkSpan> marks = m_marks->Marks(place->side, place->line);
    const int columns = static_cast<int>(m_document.Columns(line).size());
    for (viewer::MarkSpan& mark : marks) {
        mark.begin += columns;
        mark.end += columns;
    }
    return marks;
}

// Const, yet it changes the geometry behind the pointer. To be called again before measuring once
// the view has scrolled across or changed its width.
void CDiffEdit::SyncGeometryView() const {
    m_geometry->SetView(horizontalScrollBar()->value(), viewport()->width());
}

int CDiffEdit::GutterLength(int line) const {
    return static_cast<int>(m_document.Columns(line).size());
}

// The gutter's width is the document's, not the line's, so that all texts begin at the same x: 12
// columns of 8 pixels put it at 2 + 96 = 98.
double CDiffEdit::TextLeft() const {
    return kTextMargin + m_document.GutterColumns() * m_geometry->NarrowWidth();
}

int CDiffEdit::TextWidth() const {
    return std::max(1, viewport()->width() - static_cast<int>(TextLeft()) - kTextMargin);
}

// ColumnX counts from the start of the whole line, so the part before the text is taken off:
// column 20 at 160 pixels, with 12 number columns ending at 96, gives 64. The scroll offset is not
// in it.
double CDiffEdit::TextX(int line, int column) const {
    const int columns = GutterLength(line);
    if (column <= columns) {
        return 0;
    }
    return m_geometry->ColumnX(line, column) - m_geometry->ColumnX(line, columns);
}

// Only the text part takes off the scroll offset. With the text at 98, a TextX of 64 and a scroll
// of 100, the place is 62, hidden behind the gutter.
double CDiffEdit::ViewX(int line, int column) const {
    if (column < GutterLength(line)) {
        return kTextMargin + column * m_geometry->NarrowWidth();
    }
    return TextLeft() + TextX(line, column) - horizontalScrollBar()->value();
}

// Left of the text, the point is in the line's number columns, which do not scroll.
TextPos CDiffEdit::PosAt(const QPoint& point) const {
    SyncGeometryView();
    // Integer division rounds toward zero, so a point 5 pixels above the view would count as the
    // first row. Row -1 lets a drag above the top edge scroll up by a line.
    const int row = point.y() < 0 ? -1 : point.y() / LineHeight();
    const int line = std::clamp(FirstVisibleLine() + row, 0, GetLineCount() - 1);
    const int columns = GutterLength(line);
    if (point.x() < TextLeft()) {
        const double cells = (point.x() - kTextMargin) / m_geometry->NarrowWidth();
        // Rounded to the nearest gap between characters: with cells of 8 pixels, x = 23 gives 21 /
        // 8 = 2.6 and so position 3.
        return {line, std::clamp(static_cast<int>(std::lround(cells)), 0, columns)};
    }
    // The reverse of ViewX, but counted from the line's start as ColumnAt expects: x = 130 with
    // the text at 98, number columns of 96 and a scroll of 100 gives 228.
    const double x = point.x() - TextLeft() + m_geometry->ColumnX(line, columns) +
                     horizontalScrollBar()->value();
    return {line, std::max(columns, m_geometry->ColumnAt(line, x))};
}

void CDiffEdit::EnsureVisible(TextPos pos) {
    QScrollBar* vertical = verticalScrollBar();
    if (pos.line < vertical->value()) {
        vertical->setValue(pos.line);
    } else if (pos.line >= vertical->value() + VisibleLines()) {
        vertical->setValue(pos.line - VisibleLines() + 1);
    }
    SyncGeometryView();
    const int x = static_cast<int>(std::min<double>(TextX(pos.line, pos.column), kPixelLimit));
    const int width = TextWidth();
    QScrollBar* horizontal = horizontalScrollBar();
    if (x < horizontal->value()) {
        horizontal->setValue(std::max(0, x - width / 4));
    } else if (x > horizontal->value() + width - m_geometry->CellWidth()) {
        // Before setValue, which would otherwise stop at the old maximum. In a text width of 400,
        // x = 1000 then scrolls to 700 and stands 300 from the left.
        WidenTo(pos);
        horizontal->setValue(x - width + width / 4);
    }
}

// A place past the scrolled range (a line wider than its bytes told) widens it.
void CDiffEdit::WidenTo(TextPos pos) {
    // Counted from the line's start, gutter included, because UpdateScrollBars sets its total
    // against the whole viewport. The kept width only grows within one document, so a nearer place
    // never narrows the range.
    const int x =
        static_cast<int>(std::min<double>(m_geometry->ColumnX(pos.line, pos.column), kPixelLimit));
    if (x > horizontalScrollBar()->maximum()) {
        m_widestPixels = std::max(m_widestPixels, x + m_geometry->CellWidth());
        UpdateScrollBars();
    }
}

void CDiffEdit::ShowInContext(const TextRange& range, bool toFirstMark) {
    verticalScrollBar()->setValue(range.start.line - VisibleLines() / 3);
    int column = range.start.column;
    if (toFirstMark) {
        const std::vector<viewer::MarkSpan> marks = LineMarks(range.start.line);
        // A line without marks is shown from its start.
        column = marks.empty() ? 0 : marks.front().begin;
    }
    ScrollAcrossTo(range.start.line, column);
    if (!toFirstMark) {
        // Comes last, so that the end of a hit wins when the hit is too wide to be shown whole.
        EnsureVisible(range.end);
    }
}

// Across to a column: nothing while it is in sight, else it stands a quarter of the view
// from the left edge (or the view starts at the line's start).
void CDiffEdit::ScrollAcrossTo(int line, int column) {
    SyncGeometryView();
    const int x = static_cast<int>(std::min<double>(TextX(line, column), kPixelLimit));
    const int width = TextWidth();
    QScrollBar* horizontal = horizontalScrollBar();
    if (x >= horizontal->value() && x <= horizontal->value() + width - m_geometry->CellWidth()) {
        return;
    }
    WidenTo(TextPos{line, column});
    // In a text width of 400, x = 1200 scrolls to 1100, while x = 300 fits in the unscrolled view
    // and goes back to 0.
    horizontal->setValue(x < width ? 0 : x - width / 4);
}

void CDiffEdit::UpdateScrollBars() {
    const int visible = VisibleLines();
    QScrollBar* vertical = verticalScrollBar();
    // 100 lines with 20 in sight scroll to 80 at most, which puts the last line at the bottom; a
    // text shorter than the view does not scroll.
    vertical->setRange(0, std::max(0, GetLineCount() - visible));
    vertical->setPageStep(visible);
    vertical->setSingleStep(1);
    // Summed as long long, since a very long line could overflow an int. 200 columns of 8 pixels
    // make 1600 + 4 + 8 = 1612, and a viewport of 600 leaves a maximum of 1012.
    const long long widest =
        std::max<long long>(std::llround(m_document.WidestColumns() * m_geometry->NarrowWidth()),
                            m_widestPixels) +
        2 * kTextMargin + m_geometry->CellWidth();
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(
        0, static_cast<int>(std::clamp<long long>(widest - viewport()->width(), 0, kPixelLimit)));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(m_geometry->CellWidth() * 4);
}

// The scroll bars count lines and pixels; every scroll repaints the lines in sight.
void CDiffEdit::scrollContentsBy(int, int) {}

void CDiffEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CDiffEdit::paintEvent(QPaintEvent*) {
    Guarded([this] { PaintLines(); });
    if (m_paintPending) {
        // Cleared before the signal, so that a slot which sets another document does not lose the
        // flag it sets anew.
        m_paintPending = false;
        emit Painted();
    }
}

// Every line's background before any line's text (see LinePainter).
void CDiffEdit::PaintLines() {
    SyncGeometryView();
    QPainter painter(viewport());
    const int lineHeight = LineHeight();
    const int first = FirstVisibleLine();
    std::vector<viewer::LinePaint> lines;
    int line = first;
    // Runs on to a line only partly in sight; afterwards line is one past the last one painted.
    for (int y = 0; line < GetLineCount() && y < viewport()->height(); ++line, y += lineHeight) {
        lines.push_back(LinePaintOf(line, y));
    }
    for (const viewer::LinePaint& paint : lines) {
        viewer::PaintLineBackground(painter, paint, kColours);
    }
    int widest = 0;
    for (const viewer::LinePaint& paint : lines) {
        widest = std::max(widest, viewer::PaintLineText(painter, paint, kColours));
    }
    painter.end();
    // Only after the painting, because the paints were built from the geometry's laid-out lines.
    // The caret's line is named as well, since it may lie outside the rows in sight.
    m_geometry->KeepOnly(first, line, m_caret.line);
    // The columns counted from the bytes are an upper bound; a wider line (a font whose
    // glyphs are wider than its digits) widens the scrolled range when it is first seen.
    if (widest > m_widestPixels) {
        m_widestPixels = widest;
        UpdateScrollBars();
    }
}

viewer::LinePaint CDiffEdit::LinePaintOf(int line, int y) const {
    const viewer::LineGeometry::LaidOut& laidOut = m_geometry->Line(line);
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const int columns = GutterLength(line);
    // Filled by position, so the order must match the fields of LinePaint. The text's x places the
    // laid-out segment so that it agrees with ViewX: text at 98, number columns of 96, a segment
    // at 0 and a scroll of 100 give -98, and a column at 224 then falls on 126.
    viewer::LinePaint paint{m_document.Kind(line),
                            QString::fromStdString(m_document.Columns(line)),
                            kTextMargin,
                            TextLeft(),
                            laidOut,
                            TextLeft() - m_geometry->ColumnX(line, columns) + laidOut.segment.x -
                                horizontalScrollBar()->value(),
                            y,
                            viewport()->width(),
                            LineHeight(),
                            m_geometry->CellWidth(),
                            LineMarks(line),
                            std::nullopt,
                            false,
                            std::nullopt,
                            palette().brush(group, QPalette::Highlight),
                            palette().brush(group, QPalette::HighlightedText)};
    const TextRange selection = GetSel();
    if (!selection.IsEmpty() && line >= selection.start.line && line <= selection.end.line) {
        const qsizetype from = line == selection.start.line ? selection.start.column : 0;
        const qsizetype to = line == selection.end.line ? selection.end.column : LLONG_MAX / 2;
        paint.selected = std::pair(from, to);
        paint.lineFeedSelected = line < selection.end.line;
    }
    if (hasFocus() && line == m_caret.line) {
        paint.caret = m_caret.column;
    }
    return paint;
}

void CDiffEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (const auto move = viewer::CaretMoveOfKey(key, event->modifiers())) {
        Guarded([&] {
            const TextPos pos =
                viewer::MovedCaret(m_document, m_caret, *move, m_goalColumn, VisibleLines());
            const bool extend = event->modifiers() & Qt::ShiftModifier;
            SetSel(extend ? m_anchor : pos, pos);
            // Moves such as up and down aim at the goal column, so passing through a short line
            // does not lose it. Other moves set it anew, from m_caret because SetSel may have
            // clamped the position.
            if (!viewer::KeepsGoalColumn(*move)) {
                m_goalColumn = m_caret.column;
            }
        });
        return;
    }
    // A multi-line control takes Enter: it does not end the window.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier and counts as plain Enter; with Ctrl or
    // Shift the key goes on to the parent.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        return;
    }
    // Left unaccepted, so that the window gets the keys this view has no use for.
    event->ignore();
}

void CDiffEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The menu opens without moving the caret, so a selection made before is still there to
        // copy.
        OnRButtonDown(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    Guarded([&] {
        const TextPos pos = PosAt(event->position().toPoint());
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        SetSel(extend ? m_anchor : pos, pos);
        m_goalColumn = m_caret.column;
    });
}

void CDiffEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    Guarded([&] {
        // The anchor stays where the press put it. A point outside the view yields a line or
        // column beyond it, and SetSel then scrolls there.
        SetSel(m_anchor, PosAt(event->position().toPoint()));
        m_goalColumn = m_caret.column;
    });
}

void CDiffEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    Guarded([&] {
        SetSel(viewer::WordAt(m_document, PosAt(event->position().toPoint())));
        m_goalColumn = m_caret.column;
    });
}

// From the keyboard's menu key; the mouse's right button is served at its press.
void CDiffEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() != QContextMenuEvent::Mouse) {
        // Stays empty when memory runs out while the place is measured, and then no menu opens.
        std::optional<QPoint> at;
        Guarded([&] {
            SyncGeometryView();
            const int x = static_cast<int>(ViewX(m_caret.line, m_caret.column));
            // One line further down, so that the menu opens below the caret's line and does not
            // cover it.
            const int y = (m_caret.line - FirstVisibleLine() + 1) * LineHeight();
            at = viewport()->mapToGlobal(QPoint(x, y));
        });
        if (at) {
            OnRButtonDown(*at);
        }
    }
    event->accept();
}

void CDiffEdit::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The caret is drawn only with the focus, and the selection changes its colours with it.
    viewport()->update();
    emit FocusEntered();
}

void CDiffEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// The menu is loaded afresh for each click, its copies grey without a selection; the
// chosen command runs the edit's own action.
void CDiffEdit::OnRButtonDown(const QPoint& globalPos) {
    activateWindow();
    const std::unique_ptr<QMenu> menu = ui::LoadPopupMenu(0, this);
    for (const int command : {res::ID_COPY_LINES, res::ID_COPY_REGION}) {
        ui::MenuItem(*menu, command)->setEnabled(Action(command)->isEnabled());
    }
    const int command = ui::MenuCommand(ui::CurrentInteraction().PopupMenu(*menu, globalPos));
    activateWindow();
    // Null for a number that belongs to none of the actions; nothing is run then.
    if (QAction* action = Action(command)) {
        action->trigger();
    }
}

void CDiffEdit::OnCopyLines() {
    Guarded(
        [this] { QApplication::clipboard()->setText(viewer::CopiedLines(m_document, GetSel())); });
}

void CDiffEdit::OnCopyRegion() {
    const TextRange selection = GetSel();
    // An empty selection leaves the clipboard as it was; the method is public and can be called
    // while its action is disabled.
    if (!selection.IsEmpty()) {
        Guarded([&] {
            QApplication::clipboard()->setText(viewer::SelectedText(m_document, selection));
        });
    }
}

// Without a line the selection and the view stay as they were. Anchor and caret are set directly,
// because SetSel would scroll the head's end into sight and could undo the scroll to the first
// changed words.
void CDiffEdit::Jump(std::optional<int> line, bool next) {
    if (!line) {
        emit NoMoreChanges(next);
        return;
    }
    const TextRange head = viewer::LineHead(m_document, *line);
    ShowInContext(head, true);
    m_anchor = head.start;
    m_caret = head.end;
    UpdateActions();
    viewport()->update();
}

void CDiffEdit::OnNextChange() {
    // Starts from the line where the selection starts. Jump selects the head of the line it finds,
    // so repeated calls go on from there.
    Guarded([this] { Jump(viewer::NextChangeLine(m_document, GetSel().start.line), true); });
}

void CDiffEdit::OnPrevChange() {
    Guarded([this] { Jump(viewer::PrevChangeLine(m_document, GetSel().start.line), false); });
}

void CDiffEdit::SearchText(const QString& text, bool forward) {
    if (text.isEmpty()) {
        return;
    }
    Guarded([&] {
        // The search is given the current selection, and a hit becomes the selection, so the same
        // search repeated goes on from the last hit. Without a hit the selection stays.
        const auto found = viewer::FindText(m_document, text, GetSel(), forward);
        if (!found) {
            emit TextNotFound();
            return;
        }
        ShowInContext(*found, false);
        m_anchor = found->start;
        m_caret = found->end;
        UpdateActions();
        viewport()->update();
    });
}
