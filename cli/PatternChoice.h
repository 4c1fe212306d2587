#pragma once

#include <string>
#include <vector>

namespace cli {

// What the command line says about the pattern list of --report.
struct PatternOptions {
    std::string file;                      // --patterns=FILE, empty when not given
    std::vector<std::string> includes;     // --include=PATTERN, as pattern lines
    std::vector<std::string> exclusions;   // --exclude=PATTERN, "!" lines without their "!"
    std::vector<std::string> excludeFiles; // --exclude-from=FILE, a pattern a line
    bool none = false;                     // --no-patterns: "*"

    // Whether the saved list is left out: the command line names the files itself.
    bool ReplacesSavedList() const { return none || !file.empty() || !includes.empty(); }
};

// The pattern list that a run takes.
struct ChosenPatterns {
    std::vector<std::string> lines; // in the order they apply, "!" lines included
    // The saved list's file when the saved list applies and is not the default "*", for
    // the note that says so; empty otherwise.
    std::string savedFile;
    size_t savedCount = 0; // the saved list's lines
};

// The list of the options, or of savedFile (the window's pattern file) with the
// options' exclusions after it: --no-patterns gives "*", --patterns gives the lines of
// its file, and --include adds its own; the lines of each --exclude-from file and each
// --exclude become exclusions. False, said on standard error ("dirsift: FILE: reason"),
// when a file named cannot be read.
bool ChoosePatterns(const PatternOptions& options, const std::string& savedFile,
                    ChosenPatterns& chosen);

} // namespace cli
