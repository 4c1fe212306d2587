/*
 * Picks the language of the windows from the environment and keeps it installed while an
 * InterfaceLanguage lives. The constructor loads the catalogues and changes the default locale;
 * the destructor puts the old default back. The object must go before the application, which as
 * parent would also delete the translator held in m_qt.
 */
#include "ui/common/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {

// A locale name as the environment spells it: ja_JP.UTF-8, en_GB@euro, de.
QLocale FromEnvironment(const QString& name) {
    // The codeset is cut first, then the modifier: ja_JP.UTF-8 gives ja_JP, en_GB@euro gives
    // en_GB.
    return QLocale(name.section(u'.', 0, 0).section(u'@', 0, 0));
}

std::unique_ptr<QTranslator> ProgramTranslation(const QLocale& locale, const QString& directory) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("dirsift"), QStringLiteral("_"), directory)) {
        return nullptr;
    }
    return translator;
}

} // namespace

// The variables in the order they decide the language of messages (as gettext reads them,
// LANGUAGE first, and ours before all).
QLocale InterfaceLocale() {
    for (const char* variable : {"DIRSIFT_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        // LANGUAGE may be a list, so "de:en" counts as "de". An empty first entry passes the
        // choice to the next variable.
        const QString value = qEnvironmentVariable(variable).section(u':', 0, 0);
        if (!value.isEmpty()) {
            return FromEnvironment(value);
        }
    }
    return QLocale::system();
}

QString InstalledTranslationsDirectory() {
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/" DIRSIFT_TRANSLATIONS_FROM_BINDIR);
}

InterfaceLanguage::InterfaceLanguage(QCoreApplication& app, const QLocale& locale,
                                     const QString& directory)
    : m_shown(locale) {
    if (locale.language() != QLocale::Japanese) {
        m_program = ProgramTranslation(locale, directory);
        if (!m_program) {
            // m_shown changes too, so Qt's texts and the default locale follow the fallback.
            m_shown = QLocale(QLocale::English);
            m_program = ProgramTranslation(m_shown, directory);
        }
        if (m_program) {
            app.installTranslator(m_program.get());
        }
    }
    m_qt.reset(LoadQtTranslations(app, m_shown));
    QLocale::setDefault(m_shown);
}

// Deleting a translator removes it from the application.
InterfaceLanguage::~InterfaceLanguage() {
    // m_previousDefault was default-constructed, so it holds the default from before the
    // constructor's setDefault.
    QLocale::setDefault(m_previousDefault);
}

QTranslator* LoadQtTranslations(QCoreApplication& app, const QLocale& locale) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    app.installTranslator(translator);
    return translator;
}

} // namespace ui
