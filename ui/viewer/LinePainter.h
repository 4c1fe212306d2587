#pragma once

#include "ui/viewer/DiffData.h"
#include "ui/viewer/LineGeometry.h"
#include "ui/viewer/WordMarkCache.h"

#include <QBrush>
#include <QColor>

#include <optional>
#include <vector>

class QPainter;

namespace viewer {

// The colours of the text's lines: the backgrounds of added and deleted lines and of
// fillers, and those of the changed words in them.
struct LineColours {
    QColor added;
    QColor deleted;
    QColor addedWord;
    QColor deletedWord;
    QColor filler;
};

// One line to paint: its kind, its laid-out part and where that part starts in the
// view, its marks, and what of it is selected (positions of the line).
struct LinePaint {
    RowKind kind;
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

// Paints a line: its background, its text in black with the changed words and the
// selection on theirs, the caret. The right end of its text when the whole line was laid
// out, else 0.
int PaintLine(QPainter& painter, const LinePaint& line, const LineColours& colours);

} // namespace viewer
