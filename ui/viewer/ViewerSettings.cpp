/*
 * Keeps a viewer's choices as "1" or "0" strings in one section of the history file. Both saves
 * make sure the settings directory exists before they write, and both loads count a value as on
 * only when it is exactly "1".
 */
#include "ui/viewer/ViewerSettings.h"

#include "platform/IniFile.h"
#include "platform/SettingsDir.h"

using namespace linediff;

namespace viewer {

namespace {

constexpr const char* kSideBySideKey = "SideBySide";

struct LineOptionKey {
    const char* name;
    bool LineOptions::*option;
};

// Loading and saving both walk this table, so a row added here is read and written under the same
// name.
constexpr LineOptionKey kLineOptionKeys[] = {
    {"IgnoreAllSpace", &LineOptions::ignoreAllSpace},
    {"IgnoreSpaceChange", &LineOptions::ignoreSpaceChange},
    {"IgnoreCase", &LineOptions::ignoreCase},
    {"IgnoreBlankLines", &LineOptions::ignoreBlankLines},
};

} // namespace

bool LoadSideBySide() {
    return platform::GetProfileString(platform::HistoryFilePath(), platform::kViewerSection,
                                      kSideBySideKey) == "1";
}

bool SaveSideBySide(bool sideBySide) {
    return platform::EnsureSettingsDirectory() &&
           platform::WriteProfileString(platform::HistoryFilePath(), platform::kViewerSection,
                                        kSideBySideKey, sideBySide ? "1" : "0");
}

LineOptions LoadLineOptions() {
    const platform::IniFile settings(platform::HistoryFilePath());
    LineOptions options;
    for (const LineOptionKey& key : kLineOptionKeys) {
        // Every option in the table is overwritten, so an absent key turns it off whatever
        // LineOptions starts with.
        options.*key.option = settings.GetString(platform::kViewerSection, key.name) == "1";
    }
    return options;
}

bool SaveLineOptions(const LineOptions& options) {
    if (!platform::EnsureSettingsDirectory()) {
        return false;
    }
    platform::IniFile settings(platform::HistoryFilePath());
    for (const LineOptionKey& key : kLineOptionKeys) {
        settings.SetString(platform::kViewerSection, key.name, options.*key.option ? "1" : "0");
    }
    // The loop ignores no failure of its own: the result is that of this one Save, for all the
    // options together.
    return settings.Save();
}

} // namespace viewer
