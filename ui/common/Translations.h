#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class QCoreApplication;
class QTranslator;

namespace ui {

// The locale whose language the windows speak: $DIRSIFT_LANG, else the first language of
// $LANGUAGE, else the locale of messages ($LC_ALL, $LC_MESSAGES, $LANG), else the system's.
QLocale InterfaceLocale();

// Where the installed program keeps its translations: beside the program, as
// <bin>/../share/dirsift/translations (the build tree keeps them in the same place).
QString InstalledTranslationsDirectory();

// The windows' language for a locale, installed into the application for as long as the
// object lives. The program's own texts are Japanese, so a Japanese locale needs no
// translation of them; any other language gets its translation from the directory
// (dirsift_<language>.qm), English where there is none for it. Qt's own translations
// follow the language shown, so the standard buttons of the message boxes and the folder
// picker match the windows: はい and いいえ in Japanese, Yes and No in English. The
// language shown is also the default locale, for the dates the windows write.
class InterfaceLanguage {
public:
    InterfaceLanguage(QCoreApplication& app, const QLocale& locale, const QString& directory);
    ~InterfaceLanguage();

    // The locale of the language shown.
    const QLocale& Shown() const { return m_shown; }

private:
    QLocale m_previousDefault;
    QLocale m_shown;
    std::unique_ptr<QTranslator> m_program;
    std::unique_ptr<QTranslator> m_qt;
};

// Installs Qt's own translations for the locale; the translator belongs to the
// application; null when Qt has none for it.
QTranslator* LoadQtTranslations(QCoreApplication& app, const QLocale& locale = QLocale());

} // namespace ui
