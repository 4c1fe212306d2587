#pragma once

#include "ui/viewer/DiffDocument.h"
#include "ui/viewer/ViewerRules.h"

#include <QAbstractScrollArea>
#include <QColor>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTextLayout;

// The viewer's text, control 1013: a read-only view of the difference or the listing
// that draws only the lines in sight, each from the engine's lines as it is needed.
// Added runs are black on yellow, deleted runs black on light red, common lines on the
// white background. It has a caret and a selection (mouse and keys), the region copy
// (Ctrl+C), the line copy, the change jumps and the search, and the right-button menu
// of menu 129 popup 0.
class CDiffEdit : public QAbstractScrollArea {
    Q_OBJECT
public:
    static const QColor kAddedBackground;
    static const QColor kDeletedBackground;
    static const QColor kBackground;

    explicit CDiffEdit(QWidget* parent = nullptr);
    ~CDiffEdit() override;

    // Shows a new text; the caret goes to its start.
    void SetDocument(std::shared_ptr<const viewer::DiffData> data);
    const viewer::DiffDocument& Document() const { return m_document; }

    int GetLineCount() const { return m_document.LineCount(); }
    QString GetLine(int line) const;
    // The selection, start before end; the caret is at one of its ends.
    viewer::TextRange GetSel() const;
    // Selects from anchor to caret and scrolls the caret into sight.
    void SetSel(viewer::TextPos anchor, viewer::TextPos caret);
    void SetSel(const viewer::TextRange& range) { SetSel(range.start, range.end); }
    int LineKind(int line) const;
    int FirstVisibleLine() const;
    int LineHeight() const;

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

protected:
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
    struct Segment;

    QString LineText(int line) const;
    // Drops the long lines' texts that are out of sight, but for the caret's line.
    void KeepLongLinesInSight();
    double Advance(double x, QChar c) const;
    double WideWidth() const;
    Segment SegmentOf(int line) const;
    std::unique_ptr<QTextLayout> Layout(const Segment& segment) const;
    double ColumnX(int line, int column) const;
    viewer::TextPos PosAt(const QPoint& point) const;
    viewer::TextPos Clamped(viewer::TextPos pos) const;
    viewer::TextPos Moved(int key, Qt::KeyboardModifiers modifiers) const;
    int VisibleLines() const;
    void EnsureVisible(viewer::TextPos pos);
    void UpdateScrollBars();
    // Paints one line; the right end of its text when the whole line was laid out.
    int PaintLine(QPainter& painter, int line, int y) const;
    void Jump(std::optional<int> line, const char* notFound);
    void RunCommand(int command);

    viewer::DiffDocument m_document;
    viewer::TextPos m_anchor;
    viewer::TextPos m_caret;
    int m_goalColumn = 0;
    // Pixels: a digit's advance and a Japanese character's; the digit's, rounded up, for
    // the scroll steps.
    double m_narrowWidth = 1;
    mutable std::optional<double> m_wideWidth;
    int m_cellWidth = 1;
    int m_widestPixels = 0;
    bool m_paintPending = false;
    // The texts of the long lines in sight and of those asked for since the last paint: a
    // long line is cut into its visible part on every paint, and decoding it each time
    // would be slow.
    mutable std::vector<std::pair<int, QString>> m_longLines;
};
