#pragma once

#include "cli/CommandLine.h"
#include "cli/PatternChoice.h"
#include "cli/TreePatch.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

// What the command line adds to the settings' choices: the reader threads (0 chooses),
// the pattern list (the saved one unless the options name another), whether text files
// that differ only in their line ends, or only in what the line options leave out, count
// as the same, the report's form, and whether
// moved files are paired (the least share of common lines of a similar pair, percent).
struct ReportChoices {
    unsigned jobs = 0;
    PatternOptions patterns;
    bool ignoreLineEnds = false;
    linediff::LineOptions lineOptions;
    CommandLine::ReportFormat format = CommandLine::ReportFormat::Text;
    bool nulEnds = false;    // KIND NUL PATH NUL, as git's --name-status -z
    bool nameStatus = false; // KIND TAB PATH lines, as git's --name-status
    bool brief = false;      // nothing printed: the exit status alone
    bool unified = false;    // the tree patch (see WriteTreePatch) instead of a report
    TreePatchOptions patch;
    // The merge entry: the run also tells what the merge tree holds for each listed file.
    std::optional<std::string> merge;
    bool findMoves = false;
    bool archives = false;
    unsigned moveSimilarity = 50;
};

// dirsift --report NEW OLD [--merge MERGE]: runs the comparison with the pattern file's
// list (on jobs reader threads; 0 chooses) and prints the report on standard output in
// the chosen format (or the paths alone, or nothing). Returns the exit status: 0 no
// difference, 1 differences, 2 refused (the refusal text on standard error), entries
// that could not be read (one line each on standard error, the report as the run made
// it) or the report could not be written, 128 + N after signal N (SIGINT, SIGTERM; no
// report).
int RunReportCommand(const std::string& newEntry, const std::string& oldEntry,
                     const ReportChoices& choices = {});

} // namespace cli
