/*
 * Keeps one yes-or-no choice as "1" or "0" in the history file; any text other than "1" loads as
 * false.
 */
#include "platform/CompareSettings.h"

#include "platform/IniFile.h"
#include "platform/SettingsDir.h"

namespace platform {

namespace {

constexpr const char* kIgnoreLineEndsKey = "IgnoreLineEnds";

} // namespace

bool LoadIgnoreLineEnds() {
    return GetProfileString(HistoryFilePath(), kCompareSection, kIgnoreLineEndsKey) == "1";
}

bool SaveIgnoreLineEnds(bool ignore) {
    // Without the settings directory no write is tried.
    return EnsureSettingsDirectory() && WriteProfileString(HistoryFilePath(), kCompareSection,
                                                           kIgnoreLineEndsKey, ignore ? "1" : "0");
}

} // namespace platform
