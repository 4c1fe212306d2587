#include "ui/common/Translations.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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

// Sets the variables for one test and unsets them again.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            m_names.push_back(name);
            ::setenv(name, value, 1);
        }
    }
    ~Environment() {
        for (const char* name : m_names) {
            ::unsetenv(name);
        }
    }

private:
    std::vector<const char*> m_names;
};

TEST(InterfaceLanguage, DirsiftLangThenLanguageChooseOverTheLocale) {
    const struct {
        const char* dirsiftLang;
        const char* language;
        QLocale::Language expected;
    } cases[] = {
        {"ja_JP.UTF-8", "en_US:en", QLocale::Japanese},
        {"", "ja:en", QLocale::Japanese},
        {"C.UTF-8", "ja", QLocale::C},
        {"de_DE@euro", "", QLocale::German},
    };
    for (const auto& c : cases) {
        Environment env{{"DIRSIFT_LANG", c.dirsiftLang}, {"LANGUAGE", c.language}};
        EXPECT_EQ(ui::InterfaceLocale().language(), c.expected) << c.dirsiftLang << c.language;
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
