/*
 * Loads and saves four line options as "1" or "0" in a section of the history file. Both
 * directions walk the same table, so a key added there is read and written alike.
 */
#include "linediff/KeptLineOptions.h"

#include "platform/IniFile.h"
#include "platform/SettingsDir.h"

namespace linediff {

namespace {

struct LineOptionKey {
    const char* name;
    bool LineOptions::*option;
};

constexpr LineOptionKey kLineOptionKeys[] = {
    {"IgnoreAllSpace", &LineOptions::ignoreAllSpace},
    {"IgnoreSpaceChange", &LineOptions::ignoreSpaceChange},
    {"IgnoreCase", &LineOptions::ignoreCase},
    {"IgnoreBlankLines", &LineOptions::ignoreBlankLines},
};

} // namespace

LineOptions LoadKeptLineOptions(const char* section) {
    const platform::IniFile settings(platform::HistoryFilePath());
    LineOptions options;
    for (const LineOptionKey& key : kLineOptionKeys) {
        // Only an exact "1" turns an option on; any other text reads as off.
        options.*key.option = settings.GetString(section, key.name) == "1";
    }
    return options;
}

bool SaveKeptLineOptions(const char* section, const LineOptions& options) {
    // The file lives in this directory, so without it the save gives up before any option is set.
    if (!platform::EnsureSettingsDirectory()) {
        return false;
    }
    platform::IniFile settings(platform::HistoryFilePath());
    for (const LineOptionKey& key : kLineOptionKeys) {
        settings.SetString(section, key.name, options.*key.option ? "1" : "0");
    }
    return settings.Save();
}

} // namespace linediff
