#pragma once

#include <string>

namespace platform {

// The directory of the history, pattern and report files: $DIRSIFT_CONFIG_DIR, else
// $XDG_CONFIG_HOME/dirsift, else ~/.config/dirsift. Not created here.
std::string SettingsDirectory();

// Creates the settings directory (and its parents) when missing. False when it cannot.
bool EnsureSettingsDirectory();

// The stand-in for the executable's path from which the data file paths are derived.
std::string SettingsExecutablePath();

} // namespace platform
