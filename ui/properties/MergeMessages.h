#pragma once

#include "platform/MergeCopy.h"
#include "ui/common/Interaction.h"

#include <QString>

#include <optional>
#include <string>

// What the merge copy tells the user.
namespace properties {

struct MergeMessage {
    QString text;
    QString caption; // empty: the application's name
    ui::MessageIcon icon;
    bool dialogStaysOpen;
};

// The message after a copy to target (bytes); nothing when the user already chose to
// keep the old file.
std::optional<MergeMessage> MergeResultMessage(const platform::MergeResult& result,
                                               const std::string& target);

// The question asked when no trash can take the file that the copy replaces.
QString ReplaceWithoutBackupQuestion(int reason);

} // namespace properties
