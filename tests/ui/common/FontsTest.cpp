/*
 * Checks that the fonts built by ui::TextFont and ui::PathFont draw a real backslash even when the
 * system's font draws a yen sign, and still carry the Japanese families. The ASSERT lines first
 * establish what the plain fonts draw, so the test needs the IPA and DejaVu fonts installed.
 */
#include "ui/common/Fonts.h"
#include "res/DialogTemplate.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

QFont Family(const QString& family) {
    QFont font;
    font.setFamily(family);
    font.setPixelSize(14);
    return font;
}

// IPA Gothic is what a Japanese locale makes the system's fixed and general font: it
// draws a yen sign for the backslash.
TEST(Fonts, TheBackslashIsABackslashWhateverTheSystemsFonts) {
    ASSERT_FALSE(ui::DrawsBackslash(Family("IPAGothic")));
    ASSERT_FALSE(ui::DrawsBackslash(Family("IPAPGothic")));
    ASSERT_TRUE(ui::DrawsBackslash(Family("DejaVu Sans Mono")));
    for (const QString& system : {QString("IPAGothic"), QString("DejaVu Sans Mono")}) {
        const QFont text = ui::TextFont(system);
        EXPECT_TRUE(ui::DrawsBackslash(text)) << system.toStdString();
        EXPECT_TRUE(QFontInfo(text).fixedPitch()) << system.toStdString();
        EXPECT_EQ(text.pixelSize(), 14);
        EXPECT_EQ(text.families().back(), "IPAGothic") << "the Japanese glyphs";
    }
    QFont dialog;
    QStringList dialogFamilies;
    for (const std::string& family : res::kDialogFontFamilies) {
        dialogFamilies << QString::fromStdString(family);
    }
    dialog.setFamilies(dialogFamilies);
    dialog.setPointSize(res::kDialogPointSize);
    ASSERT_FALSE(ui::DrawsBackslash(dialog)) << "the dialogs' own font";
    for (const QString& system : {QString("IPAPGothic"), QString("DejaVu Sans")}) {
        const QFont path = ui::PathFont(dialog, system);
        EXPECT_TRUE(ui::DrawsBackslash(path)) << system.toStdString();
        EXPECT_EQ(path.pointSize(), res::kDialogPointSize);
        // mid(1) drops the one family put in front; the dialog's own families must follow it
        // complete and in their order.
        EXPECT_EQ(path.families().mid(1), dialogFamilies) << "still the Japanese glyphs";
    }
    // With true, a family must also be of fixed pitch: the first fails on the backslash, the
    // second is not installed, the third is proportional, so the answer is empty.
    EXPECT_EQ(ui::FamilyWithBackslash({"IPAGothic", "No Such Family", "DejaVu Sans"}, true), "")
        << "DejaVu Sans is not of fixed pitch";
}

} // namespace
