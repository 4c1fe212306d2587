#include "ui/common/Translations.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
