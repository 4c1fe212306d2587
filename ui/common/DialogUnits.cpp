/*
 * Turns dialog units into pixels by scaling them with the measured font and rounding to the
 * nearest pixel.
 */
#include "ui/common/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>

namespace ui {

namespace {

// MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

DialogUnits DialogUnits::Of(const QFont& font) {
    const QFontMetrics metrics(font);
    return {metrics.averageCharWidth(), metrics.height()};
}

int DialogUnits::X(int units) const {
    return MulDiv(units, charWidth, 4);
}

int DialogUnits::Y(int units) const {
    return MulDiv(units, lineHeight, 8);
}

QRect DialogUnits::Rect(int x, int y, int w, int h) const {
    // Width and height come from rounded edges, so adjoining controls meet exactly: with charWidth
    // 7, x 1 and w 2 give 5 - 2 = 3 pixels, although X(2) alone is 4.
    const int left = X(x);
    const int top = Y(y);
    return QRect(left, top, X(x + w) - left, Y(y + h) - top);
}

} // namespace ui
