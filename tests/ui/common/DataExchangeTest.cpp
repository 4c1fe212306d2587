/*
 * Checks that text is accepted up to a limit counted in bytes and not in characters. A refusal
 * must leave the old value in place and show one warning, which ScriptedInteraction records.
 */
#include "ui/common/DataExchange.h"
#include "tests/ui/support/ScriptedInteraction.h"

#include <QLineEdit>

#include <gtest/gtest.h>

TEST(DataExchange, TextUpToTheLimitIsTakenOverLongerTextIsRefused) {
    ScriptedInteraction scripted;
    QLineEdit edit;
    std::string member = "before";

    // ASCII letters take one byte each, so this text hits the limit exactly.
    const QString atLimit(int(ui::kMaxPathBytes), QChar('a'));
    EXPECT_TRUE(ui::TakeOverText(edit, atLimit, ui::kMaxPathBytes, member));
    EXPECT_EQ(member.size(), ui::kMaxPathBytes);
    EXPECT_TRUE(scripted.Messages().empty());

    member = "before";
    // 1,366 characters of three bytes each: 4,098 bytes.
    EXPECT_FALSE(ui::TakeOverText(edit, QString(1366, QChar(0x65B0)), ui::kMaxPathBytes, member));
    EXPECT_EQ(member, "before");
    ASSERT_EQ(scripted.Messages().size(), 1u);
    EXPECT_TRUE(scripted.Messages()[0].text.contains("4096"));
    EXPECT_EQ(scripted.Messages()[0].caption, "DirSift");
    EXPECT_EQ(scripted.Messages()[0].icon, ui::MessageIcon::Warning);
}
