#pragma once

#include "ui/viewer/DiffDocument.h"
#include "ui/viewer/LineGeometry.h"
#include "ui/viewer/LinePainter.h"
#include "ui/viewer/ViewerRules.h"
#include "ui/viewer/WordMarkCache.h"

#include <QAbstractScrollArea>
#include <QColor>

#include <memory>
#include <optional>

class QAction;
class QPainter;
class QTextLayout;

// The viewer's text, control 1013, and each pane of the two-column view: a read-only
// view of a DiffDocument that draws only the lines in sight. Added lines are black on
// yellow, deleted lines black on light red, their changed words black on dark orange and
// white on dark red, fillers grey, common lines on the white background. The number
// columns stay at the left while the text scrolls across. It has a caret and
// a selection (mouse and keys), and its commands as actions: the line copy, the region
// copy (Ctrl+C), the change jumps, the search; the right-button menu of menu 129 popup 0
// offers them. What it cannot do (a jump without a further change, a search that finds
// nothing) it signals, and the window says so.
class CDiffEdit : public QAbstractScrollArea {
    Q_OBJECT
public:
    static const QColor kAddedBackground;
    static const QColor kDeletedBackground;
    static const QColor kAddedWordBackground;
    static const QColor kDeletedWordBackground;
    static const QColor kAddedWordText;
    static const QColor kDeletedWordText;
    static const QColor kFillerBackground;
    static const QColor kBackground;
    // All of them, as the lines are painted with them.
    static const viewer::LineColours kColours;

    explicit CDiffEdit(QWidget* parent = nullptr);
    ~CDiffEdit() override;

    // Shows a new text; the caret goes to its start. The word marks may be shared with
    // another view of the same difference.
    void SetDocument(viewer::DiffDocument document, std::shared_ptr<viewer::WordMarkCache> marks);
    // The one-column text of a difference, with marks of its own.
    void SetDocument(std::shared_ptr<const viewer::DiffData> data);
    const viewer::DiffDocument& Document() const { return m_document; }

    int GetLineCount() const { return m_document.LineCount(); }
    QString GetLine(int line) const;
    // The selection, start before end; the caret is at one of its ends.
    viewer::TextRange GetSel() const;
    // Selects from anchor to caret and scrolls the caret into sight.
    void SetSel(viewer::TextPos anchor, viewer::TextPos caret);
    void SetSel(const viewer::TextRange& range) { SetSel(range.start, range.end); }
    int FirstVisibleLine() const;
    int LineHeight() const;
    // The width that shows the number columns and this many columns of text beside them,
    // frame and scroll bar included.
    int WidthForColumns(int columns) const;
    // The marked parts of a line, in its positions (number columns counted).
    std::vector<viewer::MarkSpan> LineMarks(int line) const;

    // The actions of the commands, by their command numbers of menu 129; null for others.
    QAction* Action(int command) const;

    // The right-button menu at a global position.
    void OnRButtonDown(const QPoint& globalPos);
    void OnCopyLines();
    void OnCopyRegion();
    void OnNextChange();
    void OnPrevChange();
    // Searches from the selection; backward with forward false.
    void SearchText(const QString& text, bool forward = true);

signals:
    // The first paint of the text set last by SetDocument.
    void Painted();
    // A jump found no further change (next true) or no earlier one.
    void NoMoreChanges(bool next);
    void TextNotFound();
    void FocusEntered();
    // Memory ran out while the text was painted or a command ran: what it was doing is
    // left undone. Once for each text, after the event that met it.
    void OutOfMemory();

protected:
    // A failed allocation in the paint or in the work of a key or a click ends that work,
    // not the program: each catches it in its own body, before Qt's event dispatch.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void CreateActions();
    void UpdateActions();
    viewer::TextPos PosAt(const QPoint& point) const;
    int VisibleLines() const;
    void SyncGeometryView() const;
    void EnsureVisible(viewer::TextPos pos);
    // A jump's or a search hit's line a third down the view, and its first changed
    // characters (or the hit) in sight across.
    void ShowInContext(const viewer::TextRange& range, bool toFirstMark);
    void ScrollAcrossTo(int line, int column);
    void WidenTo(viewer::TextPos pos);
    // The number columns of a line stay at the left (a gutter) while its text scrolls
    // across: the length of a line's columns, where the text begins in the view and how
    // wide it is there, a column's pixels from the start of its line's text (0 within the
    // columns) and its place in the view.
    int GutterLength(int line) const;
    double TextLeft() const;
    int TextWidth() const;
    double TextX(int line, int column) const;
    double ViewX(int line, int column) const;
    void UpdateScrollBars();
    void PaintLines();
    viewer::LinePaint LinePaintOf(int line, int y) const;
    void Jump(std::optional<int> line, bool next);
    // Runs a command; memory running out ends it with OutOfMemory.
    template <class Command> void Guarded(Command command);
    void ReportOutOfMemory();

    viewer::DiffDocument m_document;
    std::shared_ptr<viewer::WordMarkCache> m_marks;
    std::unique_ptr<viewer::LineGeometry> m_geometry;
    viewer::TextPos m_anchor;
    viewer::TextPos m_caret;
    int m_goalColumn = 0;
    int m_widestPixels = 0;
    bool m_paintPending = false;
    bool m_memoryReported = false;
    std::vector<QAction*> m_actions;
};
