#pragma once

#include <QRect>

class QFont;

namespace ui {

// The dialog base units of a font: dialog units become pixels as MapDialogRect turns
// them, x * average character width / 4 and y * line height / 8, each edge rounded.
struct DialogUnits {
    int charWidth;  // average character width of the dialog font, pixels
    int lineHeight; // height of the dialog font, pixels

    // Measured from the font actually used (a missing family falls back to another).
    static DialogUnits Of(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int w, int h) const;
};

} // namespace ui
