#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the pattern list and the report live.
struct PatternFiles {
    std::string patternFile;
    std::string reportFile;
};

// The pattern file derived from SettingsExecutablePath(), <settings dir>/dirsift.exp, and
// the report in the state directory, <state dir>/Result.txt (ReportFilePath).
PatternFiles PatternFilePaths();

// The same derivation from any executable path: the file name is cut at its last dot (a
// name without a dot gets ".exp" appended), the report goes beside it as Result.txt.
PatternFiles PatternFilePathsFor(const std::string& executablePath);

// The patterns of the file in file order: pieces of at most 255 bytes, each stripped of
// its trailing CR and LF bytes; empty pieces and pieces beginning with "#" are skipped.
// The single pattern "*" when the file cannot be opened.
std::vector<std::string> LoadPatterns(const std::string& patternFile);

// The patterns of a pattern file's bytes, as LoadPatterns reads them.
std::vector<std::string> ParsePatterns(std::string_view bytes);

// Replaces the file with the patterns, one per line, LF line ends, atomically (missing
// parent directories are created). False with errno set when it cannot be written; the
// old file then stays as it was.
bool SavePatterns(const std::string& patternFile, const std::vector<std::string>& patterns);

} // namespace platform
