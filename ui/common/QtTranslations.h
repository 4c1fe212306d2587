#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace ui {

// Installs Qt's own translations for the locale (the desktop's by default), so the
// standard buttons of the message boxes and the folder picker speak the desktop's
// language: はい and いいえ on a Japanese desktop. The translator belongs to the
// application; null when Qt has none for the locale.
QTranslator* LoadQtTranslations(QCoreApplication& app, const QLocale& locale = QLocale());

} // namespace ui
