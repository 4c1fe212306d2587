#pragma once

#include <string>

namespace platform {

// The directory of the history, pattern and report files: $DIRSIFT_CONFIG_DIR, else
// $XDG_CONFIG_HOME/dirsift, else ~/.config/dirsift. Not created here.
std::string SettingsDirectory();

// Creates the settings directory (and its parents) when missing. False when it cannot.
bool EnsureSettingsDirectory();

// The history file, <settings dir>/dirsift.ini. The pattern and report files are derived
// from SettingsExecutablePath() (PatternFilePaths in PatternFile.h).
std::string HistoryFilePath();

// The history file's sections: the new, old and merge directory histories.
inline constexpr const char* kNewHistorySection = "dirsift-a";
inline constexpr const char* kOldHistorySection = "dirsift-b";
inline constexpr const char* kMergeHistorySection = "dirsift-c";
// The viewer's choices, in the same file: key "SideBySide", 1 for the two-column view.
inline constexpr const char* kViewerSection = "dirsift-viewer";

// The stand-in for the executable's path from which the data file paths are derived.
std::string SettingsExecutablePath();

} // namespace platform
