#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

// Japanese fonts such as IPA Gothic, which a Japanese locale makes the system's fixed and
// general fonts, draw the backslash as a yen sign: in a path or a line of code that hides
// which of the two it is. These fonts draw it as a backslash whatever the locale.

// Whether the font that draws the font's Latin text gives the backslash a stroke from top
// left to bottom right, as a backslash has and a yen sign has not.
bool DrawsBackslash(const QFont& font);

// The first of the families that the system has and whose backslash is one (and, when
// asked, of fixed pitch); empty when there is none.
QString FamilyWithBackslash(const QStringList& families, bool fixedPitch);

// The viewer's text font, 14 pixels high: the first fixed-pitch family of "Terminal", the
// system's fixed font and the common fixed fonts whose backslash is one, then IPA Gothic
// for the Japanese glyphs. systemFixed names the system's fixed family.
QFont TextFont(const QString& systemFixed);

// The font for paths in fields: base (the dialog's font) with a Latin family whose
// backslash is one in front of its own families, which still give the Japanese glyphs.
// systemGeneral names the system's general family.
QFont PathFont(const QFont& base, const QString& systemGeneral);

// PathFont on the widget, from the system's general font.
void ShowPathsWithBackslashes(QWidget& widget);

} // namespace ui
