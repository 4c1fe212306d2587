/*
 * Checks which object ui::CurrentInteraction() gives and what reaches it. A ScriptedInteraction
 * takes the place of the Qt implementation for as long as it lives; answers are queued on it
 * before the call under test, and what was shown is read from its records afterwards.
 */
#include "ui/common/Interaction.h"
#include "ui/common/QtInteraction.h"
#include "tests/ui/support/ScriptedInteraction.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

TEST(Interaction, QtImplementationUnlessAnotherIsInstalled) {
    EXPECT_NE(dynamic_cast<ui::QtInteraction*>(&ui::CurrentInteraction()), nullptr);
    {
        ScriptedInteraction scripted;
        EXPECT_EQ(&ui::CurrentInteraction(), &scripted);
    }
    EXPECT_NE(dynamic_cast<ui::QtInteraction*>(&ui::CurrentInteraction()), nullptr);
}

TEST(Interaction, MessageBoxWithoutCaptionShowsTheProgramName) {
    ScriptedInteraction scripted;
    scripted.AnswerMessage(ui::MessageAnswer::Cancel);
    EXPECT_EQ(
        ui::ShowMessageBox(nullptr, "text", ui::MessageIcon::Error, ui::MessageButtons::OkCancel),
        ui::MessageAnswer::Cancel);
    // No answer is scripted for this box; only the caption it records matters here.
    ui::ShowMessageBox(nullptr, "second", ui::MessageIcon::None, ui::MessageButtons::Ok, "own");

    ASSERT_EQ(scripted.Messages().size(), 2u);
    EXPECT_EQ(scripted.Messages()[0].caption, "DirSift");
    EXPECT_EQ(scripted.Messages()[0].text, "text");
    EXPECT_EQ(scripted.Messages()[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(scripted.Messages()[1].caption, "own");
}

TEST(Interaction, ScriptedPopupMenuChoosesByText) {
    ScriptedInteraction scripted;
    QMenu menu;
    menu.addAction("コピー");
    menu.addSeparator();
    QAction* properties = menu.addAction("プロパティ");
    scripted.AnswerMenu("プロパティ");

    EXPECT_EQ(ui::CurrentInteraction().PopupMenu(menu, QPoint(3, 4)), properties);
    // The one scripted answer went to the first popup, so this one returns nullptr, as for a menu
    // closed without a choice, but is still recorded.
    EXPECT_EQ(ui::CurrentInteraction().PopupMenu(menu, QPoint()), nullptr);
    ASSERT_EQ(scripted.Menus().size(), 2u);
    // The separator is not listed: only actions with a text can be chosen.
    EXPECT_EQ(scripted.Menus()[0].actions, QStringList({"コピー", "プロパティ"}));
    EXPECT_EQ(scripted.Menus()[0].position, QPoint(3, 4));
}
