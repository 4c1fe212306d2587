#include "ui/common/Translations.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

QString ButtonText(QMessageBox::StandardButton which) {
    QMessageBox box(QMessageBox::Question, "確認", "よろしいですか",
                    QMessageBox::Yes | QMessageBox::No);
    return box.button(which)->text();
}

TEST(QtTranslations, AJapaneseDesktopGetsJapaneseStandardButtons) {
    std::unique_ptr<QTranslator> japanese(
        ui::LoadQtTranslations(*qApp, QLocale(QLocale::Japanese, QLocale::Japan)));
    ASSERT_NE(japanese, nullptr) << "Qt's translations are not installed";
    EXPECT_TRUE(ButtonText(QMessageBox::Yes).startsWith("はい"))
        << ButtonText(QMessageBox::Yes).toStdString();
    EXPECT_TRUE(ButtonText(QMessageBox::No).startsWith("いいえ"));
    japanese.reset(); // removes it from the application again
    EXPECT_EQ(ButtonText(QMessageBox::Yes), "&Yes");
}

// Sets the variables for one test and puts the old values back.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, value, 1);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : m_saved) {
            value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

// DIRSIFT_LANG, then LANGUAGE, then the locale of messages: LC_ALL, LC_MESSAGES, LANG
// (not the locale of numbers, which Qt's system locale follows).
TEST(InterfaceLanguage, DirsiftLangThenLanguageChooseOverTheLocale) {
    const struct {
        const char* dirsiftLang;
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        QLocale::Language expected;
    } cases[] = {
        {"ja_JP.UTF-8", "en_US:en", "", "", "en_US.UTF-8", QLocale::Japanese},
        {"", "ja:en", "", "", "C.UTF-8", QLocale::Japanese},
        {"C.UTF-8", "ja", "", "", "ja_JP.UTF-8", QLocale::C},
        {"de_DE@euro", "", "", "", "", QLocale::German},
        {"", "", "", "ja_JP.UTF-8", "en_US.UTF-8", QLocale::Japanese},
        {"", "", "en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", QLocale::English},
        {"", "", "", "", "ja_JP.UTF-8", QLocale::Japanese},
    };
    for (const auto& c : cases) {
        Environment env{{"DIRSIFT_LANG", c.dirsiftLang},
                        {"LANGUAGE", c.language},
                        {"LC_ALL", c.lcAll},
                        {"LC_MESSAGES", c.lcMessages},
                        {"LANG", c.lang}};
        EXPECT_EQ(ui::InterfaceLocale().language(), c.expected)
            << c.dirsiftLang << "|" << c.language << "|" << c.lcAll << "|" << c.lcMessages << "|"
            << c.lang;
    }
}

// The windows' texts and Qt's own buttons speak the same language: Japanese on a Japanese
// desktop, English on an English one and, without a translation of the windows, on any
// other (a German desktop gets English buttons too, not German ones beside English texts).
TEST(InterfaceLanguage, TheWindowsAndQtsButtonsSpeakTheSameLanguage) {
    const struct {
        QLocale locale;
        QLocale::Language shown;
        const char* start;
        const char* yes;
    } cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), QLocale::Japanese, "開始", "はい"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::English, "&Start", "&Yes"},
        {QLocale::c(), QLocale::English, "&Start", "&Yes"},
        {QLocale(QLocale::German, QLocale::Germany), QLocale::English, "&Start", "&Yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        {
            ui::InterfaceLanguage language(*qApp, c.locale, DIRSIFT_TRANSLATIONS_DIR);
            EXPECT_EQ(language.Shown().language(), c.shown);
            EXPECT_EQ(QLocale().language(), c.shown);
            EXPECT_EQ(QCoreApplication::translate("CCompareDlg", "開始"), c.start);
            EXPECT_TRUE(ButtonText(QMessageBox::Yes).startsWith(c.yes))
                << ButtonText(QMessageBox::Yes).toStdString();
        }
        EXPECT_EQ(QCoreApplication::translate("CCompareDlg", "開始"), "開始") << "removed again";
    }
}

} // namespace
