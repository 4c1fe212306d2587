/*
 * Reads and writes four comparison switches in one section of the settings file; loading and
 * saving walk the same key table through pointers to members, so an option is kept once it has a
 * row there.
 */
#include "ui/viewer/LineOptionSettings.h"

#include "platform/IniFile.h"
#include "platform/SettingsDir.h"

namespace viewer {

namespace {

// The keys are compared ignoring case, so they are words rather than diff's letters.
struct Key {
    const char* name;
    bool LineOptions::*option;
};

constexpr Key kKeys[] = {
    {"ignore-all-space", &LineOptions::ignoreAllSpace},
    {"ignore-space-change", &LineOptions::ignoreSpaceChange},
    {"ignore-case", &LineOptions::ignoreCase},
    {"ignore-blank-lines", &LineOptions::ignoreBlankLines},
};

} // namespace

LineOptions LoadLineOptions() {
    const platform::IniFile settings(platform::HistoryFilePath());
    LineOptions options;
    for (const Key& key : kKeys) {
        // Just the text 1 turns an option on; every other value reads as off.
        options.*key.option = settings.GetString(platform::kOptionsSection, key.name) == "1";
    }
    return options;
}

void SaveLineOptions(const LineOptions& options) {
    // The comparison comes first, so unchanged options end here without a write.
    if (options == LoadLineOptions() || !platform::EnsureSettingsDirectory()) {
        return;
    }
    platform::IniFile settings(platform::HistoryFilePath());
    for (const Key& key : kKeys) {
        settings.SetString(platform::kOptionsSection, key.name, options.*key.option ? "1" : "0");
    }
    settings.Save();
}

} // namespace viewer
