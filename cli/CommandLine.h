#pragma once

#include "cli/PatternChoice.h"
#include "linediff/LineOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

// What the command line asks for. Without a headless mode the main window opens, the
// difference viewer alone when two paths name files, or the merge view when three do.
struct CommandLine {
    enum class Mode {
        Window,
        Viewer,
        MergeView,
        Report,
        Diff,
        NewOnly,
        OldOnly,
        Merge3,
        MergeTree,
        GitExternalDiff,
        Help,
        Version,
        Invalid
    };
    enum class ReportFormat { Text, Json, Csv };
    enum class Colour { Auto, Always, Never };
    Mode mode = Mode::Window;
    std::vector<std::string> paths;
    bool quitWhenDone = false;
    bool sideBySide = false; // --side-by-side: the viewer in two columns
    bool noHistory = false;  // --no-history: the window stores none of its folders
    unsigned jobs = 0;       // --jobs N: reader threads of a folder comparison, 0 when not given
    linediff::LineOptions lineOptions;        // -w, -b, -i, -B
    bool stripTrailingCr = false;             // --strip-trailing-cr
    PatternOptions patterns;                  // --patterns, --include, --exclude...
    ReportFormat format = ReportFormat::Text; // --format of --report
    bool nulEnds = false;                     // -z: the report's paths ended by NUL
    bool nameStatus = false;                  // --name-status: a letter and a path a line
    bool brief = false;                       // -q: the exit status alone
    std::optional<std::string> merge;         // --merge MERGE of --report
    bool unified = false;                     // -u: a unified difference
    unsigned context = 3;                     // --unified=N, -U N: its lines of context
    bool absentAsEmpty = false;               // -N: --report -u takes a missing file as empty
    Colour colour = Colour::Auto;             // --color of --diff
    std::string output;                       // -o FILE of --merge3, empty for standard output
    std::vector<std::string> labels;          // -L LABEL: new, old (and merge for --merge3)
    bool dryRun = false;                      // --dry-run of --merge-tree: nothing written
    bool findMoves = false;                   // -M, --find-renames of --report
    bool archives = false;                    // --archives of --report
    unsigned moveSimilarity = 50;             // -MN: the least share of common lines
    std::string error; // the one line of a usage error, without the program's name
};

// Parses the arguments by the GNU conventions (getopt_long): options and paths in any
// order, "--opt=value" and "--opt value", "--" before paths that begin with "-". The
// arguments themselves are left as they are.
CommandLine ParseCommandLine(int argc, char** argv);

// "dirsift: ERROR" and the pointer to --help on standard error, in the user's language.
void SayUsageError(const std::string& error);

// The usage text printed by --help.
std::string UsageText();

// The text printed by --version: "dirsift VERSION" on its first line, as GNU programs do.
std::string VersionText();

} // namespace cli
