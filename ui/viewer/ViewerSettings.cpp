/*
 * Keeps the viewer's column layout and line comparison options from one viewer to the next, under
 * one shared section. The layout is stored here as text; the options go through the linediff
 * helpers.
 */
#include "ui/viewer/ViewerSettings.h"

#include "linediff/KeptLineOptions.h"
#include "platform/IniFile.h"
#include "platform/SettingsDir.h"

using namespace linediff;

namespace viewer {

namespace {

constexpr const char* kSideBySideKey = "SideBySide";

} // namespace

// Any value but exactly "1" reads as false.
bool LoadSideBySide() {
    return platform::GetProfileString(platform::HistoryFilePath(), platform::kViewerSection,
                                      kSideBySideKey) == "1";
}

bool SaveSideBySide(bool sideBySide) {
    // The directory comes first; if that fails, no write is tried.
    return platform::EnsureSettingsDirectory() &&
           platform::WriteProfileString(platform::HistoryFilePath(), platform::kViewerSection,
                                        kSideBySideKey, sideBySide ? "1" : "0");
}

LineOptions LoadLineOptions() {
    return LoadKeptLineOptions(platform::kViewerSection);
}

bool SaveLineOptions(const LineOptions& options) {
    return SaveKeptLineOptions(platform::kViewerSection, options);
}

} // namespace viewer
