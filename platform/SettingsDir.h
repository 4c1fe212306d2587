#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// The directory of the history and pattern files: $DIRSIFT_CONFIG_DIR, else
// $XDG_CONFIG_HOME/dirsift (an absolute one), else ~/.config/dirsift. Not created here.
std::string SettingsDirectory();

// Creates the settings directory (and its parents) when missing. False when it cannot.
bool EnsureSettingsDirectory();

// The directory of what the program keeps for itself, the report and the windows'
// places: $DIRSIFT_CONFIG_DIR (everything in one folder), else $XDG_STATE_HOME/dirsift
// (an absolute one), else ~/.local/state/dirsift. Not created here.
std::string StateDirectory();

// Creates the state directory (and its parents) when missing. False when it cannot.
bool EnsureStateDirectory();
// The same, with why it cannot; empty when the directory is there.
std::error_code MakeStateDirectory();

// Replaces the report at path (in the state directory, made when missing) with text,
// atomically; why it could not, or empty when it is written.
std::error_code WriteReportFile(const std::string& path, std::string_view text);

// The report, <state dir>/Result.txt.
std::string ReportFilePath();

// Where the windows' sizes and places are kept, <state dir>/windows.ini.
std::string WindowStateFilePath();

// A report that an earlier version left in the settings directory moves to the state
// directory, once: when the state directory has none yet. Nothing happens when the two
// places are one, or when there is nothing to move; a move that fails leaves the report
// where it was.
void MoveReportToStateDirectory();

// The history file, <settings dir>/dirsift.ini. The pattern file is derived from
// SettingsExecutablePath() (PatternFilePaths in PatternFile.h).
std::string HistoryFilePath();

// The history file's sections: the new, old and merge directory histories.
inline constexpr const char* kNewHistorySection = "dirsift-a";
inline constexpr const char* kOldHistorySection = "dirsift-b";
inline constexpr const char* kMergeHistorySection = "dirsift-c";
// The viewer's choices, in the same file: key "SideBySide", 1 for the two-column view;
// "IgnoreAllSpace", "IgnoreSpaceChange", "IgnoreCase", "IgnoreBlankLines", 1 for each
// line comparison option that is on.
inline constexpr const char* kViewerSection = "dirsift-viewer";
// The window's folder comparison choices: key "IgnoreLineEnds", 1 when text files that
// differ only in their line ends count as the same; "FindMoves", 1 when moved files are
// listed as pairs; the four line comparison keys of the viewer's, for the folder verdict.
inline constexpr const char* kCompareSection = "dirsift-compare";

// The stand-in for the executable's path from which the data file paths are derived.
std::string SettingsExecutablePath();

} // namespace platform
