#pragma once

#include "ui/viewer/DiffData.h"
#include "ui/viewer/LineGeometry.h"
#include "ui/viewer/WordMarkCache.h"

#include <QBrush>
#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace viewer {

// The colours of the text's lines: the backgrounds of added and deleted lines and of
// fillers, those of the changed words in them and the words' text.
struct LineColours {
    QColor added;
    QColor deleted;
    QColor addedWord;
    QColor deletedWord;
    QColor addedWordText;
    QColor deletedWordText;
    QColor filler;
};

// One line to paint: its kind, its number columns (the gutter, which stays at the left
// while the text scrolls across), its laid-out part and where that part starts in the
// view, its marks, and what of it is selected (positions of the line, the columns
// counted).
struct LinePaint {
    RowKind kind;
    QString gutter;
    double gutterX;
    // Where the text that scrolls begins; nothing of it is painted left of this.
    double textLeft;
    const LineGeometry::LaidOut& laidOut;
    double originX;
    int y;
    int width;
    int lineHeight;
    int cellWidth;
    std::vector<MarkSpan> marks;
    std::optional<std::pair<qsizetype, qsizetype>> selected;
    bool lineFeedSelected;
    std::optional<int> caret;
    QBrush highlight;
    QBrush highlightedText;
};

// A line is painted in two steps, every line of the view its background before any its
// text: a glyph that reaches below its line (an underscore's stroke) is never covered by
// the next line's background.
//
// The background of the line, of its changed words and of its selection.
void PaintLineBackground(QPainter& painter, const LinePaint& line, const LineColours& colours);
// The text in black, the changed words and the selection in theirs, the caret. The right
// end of its text when the whole line was laid out, else 0.
int PaintLineText(QPainter& painter, const LinePaint& line, const LineColours& colours);

} // namespace viewer
