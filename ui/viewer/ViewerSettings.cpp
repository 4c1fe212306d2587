#include "ui/viewer/ViewerSettings.h"

#include "platform/IniFile.h"
#include "platform/SettingsDir.h"

namespace viewer {

namespace {

constexpr const char* kSideBySideKey = "SideBySide";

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

} // namespace viewer
