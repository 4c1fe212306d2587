#include "ui/common/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QRawFont>
#include <QWidget>

namespace ui {

namespace {

// A backslash's stroke crosses a good part of its height sideways; the arms of a yen sign
// stand about its middle (measured: DejaVu 0.29 and 0.45, IPA Gothic 0.06, IPA P Gothic
// -0.09).
constexpr double kLeastLean = 0.15;
constexpr int kTextPixels = 14;

const QStringList kFixedFamilies = {QStringLiteral("DejaVu Sans Mono"),
                                    QStringLiteral("Liberation Mono"),
                                    QStringLiteral("Noto Sans Mono"), QStringLiteral("FreeMono")};
const QStringList kLatinFamilies = {QStringLiteral("DejaVu Sans"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans"),
                                    QStringLiteral("FreeSans")};

// How far the outline's points in its bottom third stand right of those in its top third,
// as a share of its height.
double Lean(const QPainterPath& outline) {
    const QRectF box = outline.boundingRect();
    if (box.height() <= 0) {
        return 0;
    }
    double top = 0;
    double bottom = 0;
    int topCount = 0;
    int bottomCount = 0;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element point = outline.elementAt(i);
        if (point.y < box.top() + box.height() / 3) {
            top += point.x;
            ++topCount;
        } else if (point.y > box.bottom() - box.height() / 3) {
            bottom += point.x;
            ++bottomCount;
        }
    }
    if (topCount == 0 || bottomCount == 0) {
        return 0;
    }
    return (bottom / bottomCount - top / topCount) / box.height();
}

QFont OfFamily(const QString& family) {
    QFont font;
    font.setFamily(family);
    font.setPixelSize(kTextPixels);
    return font;
}

} // namespace

bool DrawsBackslash(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("\\"));
    return !glyphs.isEmpty() && glyphs.front() != 0 &&
           Lean(raw.pathForGlyph(glyphs.front())) > kLeastLean;
}

QString FamilyWithBackslash(const QStringList& families, bool fixedPitch) {
    for (const QString& family : families) {
        if (!QFontDatabase::hasFamily(family)) {
            continue;
        }
        const QFont font = OfFamily(family);
        if ((!fixedPitch || QFontInfo(font).fixedPitch()) && DrawsBackslash(font)) {
            return family;
        }
    }
    return QString();
}

QFont TextFont(const QString& systemFixed) {
    const QString fixed = FamilyWithBackslash(
        QStringList{QStringLiteral("Terminal"), systemFixed} + kFixedFamilies, true);
    QFont font;
    font.setFamilies({fixed.isEmpty() ? systemFixed : fixed, QStringLiteral("IPAGothic")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(kTextPixels);
    return font;
}

QFont PathFont(const QFont& base, const QString& systemGeneral) {
    const QString latin = FamilyWithBackslash(QStringList{systemGeneral} + kLatinFamilies, false);
    if (latin.isEmpty()) {
        return base;
    }
    QFont font = base;
    font.setFamilies(QStringList{latin} + base.families());
    return font;
}

void ShowPathsWithBackslashes(QWidget& widget) {
    // The family the system's font resolves to: a generic name would be passed over.
    static const QString general =
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    widget.setFont(PathFont(widget.font(), general));
}

} // namespace ui
