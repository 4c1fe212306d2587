/*
 * Turns the program's arguments into one CommandLine and writes the usage and version texts.
 * ParseCommandLine lets getopt_long walk a copy of the arguments and looks each code up in
 * kOptions, whose row names the function that stores the option or answers with an error text.
 * Checks that need the mode or the paths wait for Completed, since options come in any order and
 * two or three files turn the main window into another one. The same table yields getopt_long's
 * own tables and the option part of the usage text. An error ends in a CommandLine of mode Invalid
 * that carries the message.
 */
#include "cli/CommandLine.h"

#include "cli/Messages.h"
#include "engine/DirInput.h"

#include "res/ProgramVersion.h"

#include <getopt.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>

using namespace linediff;

namespace cli {

namespace {

using Mode = CommandLine::Mode;

// One bit per mode, so that an option's modes fit in one mask: a mode of value 3 gives 8. The
// values must stay below the width of unsigned.
constexpr unsigned Bit(Mode mode) {
    return 1u << static_cast<unsigned>(mode);
}

// The modes an option may be given with.
constexpr unsigned kWindows = Bit(Mode::Window) | Bit(Mode::Viewer);
constexpr unsigned kReport = Bit(Mode::Report);
constexpr unsigned kDiff = Bit(Mode::Diff);
constexpr unsigned kMerge3 = Bit(Mode::Merge3);
constexpr unsigned kMergeTree = Bit(Mode::MergeTree);
// Every bit set, for the mode options, --help and --version: which of them may meet is decided in
// TakeMode, not by the mask.
constexpr unsigned kAnyMode = ~0u;

// More would only cost memory and threads.
constexpr unsigned long kMostJobs = 64;

// A whole decimal count from least to most, else nothing.
std::optional<unsigned long> ParseCount(const char* text, unsigned long least, unsigned long most) {
    // strtoul itself would skip leading blanks and accept a sign, so the first character has to be
    // a digit; that also refuses null and empty text.
    if (text == nullptr || *text < '0' || *text > '9') {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long count = std::strtoul(text, &end, 10);
    // Anything left after the digits, as in "12x", or a value too large for unsigned long is no
    // count. errno was cleared above because strtoul leaves it alone on success.
    if (*end != '\0' || errno == ERANGE || count < least || count > most) {
        return std::nullopt;
    }
    return count;
}

// A usage error in the user's language, %1... filled in.
std::string Error(const char* source, std::initializer_list<std::string_view> arguments = {}) {
    return Fill(Say(source), arguments);
}

// The modes that run without a window. They exclude each other, and Completed holds each of them
// to its own number of paths.
bool IsHeadless(Mode mode) {
    return mode == Mode::Report || mode == Mode::Diff || mode == Mode::NewOnly ||
           mode == Mode::OldOnly || mode == Mode::Merge3 || mode == Mode::MergeTree ||
           mode == Mode::GitExternalDiff;
}

// Two headless modes never meet, not even the same one twice. Help and Version pass this test and
// replace a mode taken earlier, as --report --help does.
template <Mode kMode> std::string TakeMode(CommandLine& line, const char*) {
    if (IsHeadless(kMode) && IsHeadless(line.mode)) {
        return Error(QT_TRANSLATE_NOOP("CommandLine", "--report、--diff、--new-only、--old-only、--merge3、--merge-tree、--git-external-diff のうち一つだけを指定してください"));
    }
    line.mode = kMode;
    return {};
}

// Accepts 1 to 64; 0 and 65 are refused like text that is no number.
std::string TakeJobs(CommandLine& line, const char* value) {
    const std::optional<unsigned long> jobs = ParseCount(value, 1, kMostJobs);
    if (!jobs) {
        return Error(QT_TRANSLATE_NOOP("CommandLine", "--jobs には 1 から %1 までの数を指定してください"), {std::to_string(kMostJobs)});
    }
    line.jobs = static_cast<unsigned>(*jobs);
    return {};
}

// That two paths must be there is checked in Completed, when the paths are known.
std::string TakeQuitWhenDone(CommandLine& line, const char*) {
    line.quitWhenDone = true;
    return {};
}

// The value among the names, in their order: its index, else nothing.
std::optional<size_t> OneOf(const char* value, std::initializer_list<std::string_view> names) {
    size_t index = 0;
    for (std::string_view name : names) {
        if (value == name) {
            return index;
        }
        ++index;
    }
    return std::nullopt;
}

std::string TakeFormat(CommandLine& line, const char* value) {
    using Format = CommandLine::ReportFormat;
    // The index links the two lists: "csv" is at 2 and so is Format::Csv, so a new format must be
    // added at the same place in both.
    const std::optional<size_t> format = OneOf(value, {"text", "json", "csv"});
    if (!format) {
        return Error(QT_TRANSLATE_NOOP("CommandLine", "--format は text、json、csv のいずれかです"));
    }
    line.format = std::array{Format::Text, Format::Json, Format::Csv}[*format];
    return {};
}

std::string TakeDryRun(CommandLine& line, const char*) {
    line.dryRun = true;
    return {};
}

std::string TakeMerge(CommandLine& line, const char* value) {
    line.merge = value;
    return {};
}

// Goes with the text format only, which Completed checks because --format may still follow.
std::string TakeNulEnds(CommandLine& line, const char*) {
    line.nulEnds = true;
    return {};
}

std::string TakeNameStatus(CommandLine& line, const char*) {
    line.nameStatus = true;
    return {};
}

std::string TakeBrief(CommandLine& line, const char*) {
    line.brief = true;
    return {};
}

// More would only make every hunk the whole file, which a larger count gives already.
constexpr unsigned long kMostContext = 1u << 30;

std::string TakeUnified(CommandLine& line, const char* value) {
    // Serves -u, --unified and -U. Without a number the context already in line stays, so -U5 -u
    // still gives 5 lines.
    line.unified = true;
    if (value != nullptr) {
        const std::optional<unsigned long> context = ParseCount(value, 0, kMostContext);
        if (!context) {
            return Error(QT_TRANSLATE_NOOP("CommandLine", "--unified には 0 以上の行数を指定してください"));
        }
        line.context = static_cast<unsigned>(*context);
    }
    return {};
}


std::string TakeAbsentAsEmpty(CommandLine& line, const char*) {
    line.absentAsEmpty = true;
    return {};
}

std::string TakeColour(CommandLine& line, const char* value) {
    using Colour = CommandLine::Colour;
    // --color without a value counts as index 1, "always"; "auto" is 0 and "never" 2, in the order
    // of the array below.
    const std::optional<size_t> when =
        value == nullptr ? 1 : OneOf(value, {"auto", "always", "never"});
    if (!when) {
        return Error(QT_TRANSLATE_NOOP("CommandLine", "--color は auto、always、never のいずれかです"));
    }
    line.colour = std::array{Colour::Auto, Colour::Always, Colour::Never}[*when];
    return {};
}

std::string TakeSideBySide(CommandLine& line, const char*) {
    line.sideBySide = true;
    return {};
}

std::string TakeNoHistory(CommandLine& line, const char*) {
    line.noHistory = true;
    return {};
}

// The flag to set is the template argument, so each white space, case or blank line option gets a
// function of its own that fits Option::take.
template <bool LineOptions::*kOption> std::string TakeLineOption(CommandLine& line, const char*) {
    line.lineOptions.*kOption = true;
    return {};
}

std::string TakeStripTrailingCr(CommandLine& line, const char*) {
    line.stripTrailingCr = true;
    return {};
}

std::string TakeArchives(CommandLine& line, const char*) {
    line.archives = true;
    return {};
}

// An option whose value is a pattern or a file, never empty; repeated ones add up.
template <std::vector<std::string> PatternOptions::*kList>
std::string TakeListed(CommandLine& line, const char* value) {
    // value is not null here, as the rows that use this function have a required argument.
    if (*value == '\0') {
        return Error(QT_TRANSLATE_NOOP("CommandLine", "パターンのオプションには値が必要です"));
    }
    (line.patterns.*kList).emplace_back(value);
    return {};
}

// A second --patterns replaces the first, unlike the lists of TakeListed, which grow.
std::string TakePatternFile(CommandLine& line, const char* value) {
    if (*value == '\0') {
        return Error(QT_TRANSLATE_NOOP("CommandLine", "--patterns にはファイルを指定してください"));
    }
    line.patterns.file = value;
    return {};
}

std::string TakeNoPatterns(CommandLine& line, const char*) {
    line.patterns.none = true;
    return {};
}

// The last -o given wins; an empty name is refused here, before anything is merged.
std::string TakeOutput(CommandLine& line, const char* value) {
    if (*value == '\0') {
        return Error(QT_TRANSLATE_NOOP("CommandLine", "-o にはファイルを指定してください"));
    }
    line.output = value;
    return {};
}

// One for each of the three files, in the order of the paths.
constexpr size_t kMergeFiles = 3;

std::string TakeLabel(CommandLine& line, const char* value) {
    // Three at most, whatever the mode: the mode may not be known yet, so the limit of two for
    // --diff is left to Completed.
    if (line.labels.size() == kMergeFiles) {
        return Error(QT_TRANSLATE_NOOP("CommandLine", "ラベルは三つまでです"));
    }
    line.labels.emplace_back(value);
    return {};
}

// -M[N] and --find-renames[=N]: N percent, "%" allowed after it, as git writes it.
std::string TakeFindMoves(CommandLine& line, const char* value) {
    // Set also when no number follows, as for -M alone; moveSimilarity then keeps the value it
    // has.
    line.findMoves = true;
    if (value != nullptr) {
        std::string number(value);
        // One "%" is dropped: "90%" becomes 90, while "90%%" and "%" alone fail in ParseCount.
        if (number.ends_with('%')) {
            number.pop_back();
        }
        const std::optional<unsigned long> similarity = ParseCount(number.c_str(), 0, 100);
        if (!similarity) {
            return "--find-renames needs a share of common lines from 0 to 100 (percent)";
        }
        line.moveSimilarity = static_cast<unsigned>(*similarity);
    }
    return {};
}

// One option of the command line: everything about it is here, from its names to the
// modes it belongs to and its lines in the usage text.
struct Option {
    // Null when only a letter exists, as for -U; LongOptions leaves such a row out, so it must
    // have a letter.
    const char* name;  // the long form, after "--"
    // No two rows may share one, since OptionOfCode returns the first row that matches.
    char letter;       // the short form, '\0' when it has none
    // Decides what take receives: a value with required_argument, null with no_argument, either
    // with optional_argument.
    int argument;      // no_argument, required_argument or optional_argument
    // Needed by each row that takes an argument and has a usage text, because UsageText appends
    // it.
    const char* value; // the value's name in the usage text
    // Compared with the final mode in Completed, after every option was taken.
    unsigned modes;    // the modes it may be given with
    // Its lines in the usage text, "\n" between them; nullptr for the modes, which the
    // synopsis shows.
    const char* usage;
    // Takes the option into the command line; an error text, empty when fine. value is
    // null when the option has none.
    std::string (*take)(CommandLine& line, const char* value);
};

// The order of the rows is the order of the usage text. Two rows may share a take function, as
// --unified and -U do. A new row needs no second list to be changed, since the tables for
// getopt_long are built from this one.
constexpr Option kOptions[] = {
    {"report", '\0', no_argument, nullptr, kAnyMode, nullptr, TakeMode<Mode::Report>},
    {"diff", '\0', no_argument, nullptr, kAnyMode, nullptr, TakeMode<Mode::Diff>},
    {"new-only", '\0', no_argument, nullptr, kAnyMode, nullptr, TakeMode<Mode::NewOnly>},
    {"old-only", '\0', no_argument, nullptr, kAnyMode, nullptr, TakeMode<Mode::OldOnly>},
    {"merge3", '\0', no_argument, nullptr, kAnyMode, nullptr, TakeMode<Mode::Merge3>},
    {"merge-tree", '\0', no_argument, nullptr, kAnyMode, nullptr, TakeMode<Mode::MergeTree>},
    {"git-external-diff", '\0', no_argument, nullptr, kAnyMode, nullptr,
     TakeMode<Mode::GitExternalDiff>},
    {"help", 'h', no_argument, nullptr, kAnyMode, nullptr, TakeMode<Mode::Help>},
    {"version", '\0', no_argument, nullptr, kAnyMode, nullptr, TakeMode<Mode::Version>},
    {"quit-when-done", '\0', no_argument, nullptr, kWindows | Bit(Mode::MergeView), nullptr,
     TakeQuitWhenDone},
    {"jobs", '\0', required_argument, "N", kWindows | kReport | kMergeTree,
     "with --report, --merge-tree or the window: compare\n"
     "files on N threads (default: one per core up to 8,\n"
     "one when both trees lie on spinning disks)",
     TakeJobs},
    {"side-by-side", '\0', no_argument, nullptr, kWindows,
     "with NEWFILE OLDFILE: show the new file and the\n"
     "old one in two columns",
     TakeSideBySide},
    {"no-history", '\0', no_argument, nullptr, kWindows,
     "with the window: keep none of the folders compared\n"
     "in the directory history (git difftool's\n"
     "temporary folders)",
     TakeNoHistory},
    {"ignore-all-space", 'w', no_argument, nullptr, kDiff | kReport,
     "with --diff: lines that differ only in white space\n"
     "are the same; with --report: files whose lines\n"
     "differ only so are the same",
     TakeLineOption<&LineOptions::ignoreAllSpace>},
    {"ignore-space-change", 'b', no_argument, nullptr, kDiff | kReport,
     "with --diff: lines that differ only in the amount\n"
     "of white space are the same; with --report: files\n"
     "whose lines differ only so are the same",
     TakeLineOption<&LineOptions::ignoreSpaceChange>},
    {"ignore-case", 'i', no_argument, nullptr, kDiff | kReport,
     "with --diff: lines that differ only in the case of\n"
     "letters are the same; with --report: files whose\n"
     "lines differ only so are the same",
     TakeLineOption<&LineOptions::ignoreCase>},
    {"ignore-blank-lines", 'B', no_argument, nullptr, kDiff | kReport,
     "with --diff and --report: changes whose lines are\n"
     "all blank do not count",
     TakeLineOption<&LineOptions::ignoreBlankLines>},
    {"strip-trailing-cr", '\0', no_argument, nullptr, kDiff | kReport,
     "with --diff: CR LF and LF are the same line end\n"
     "(the text never shows the CR); with --report:\n"
     "text files that differ only in their line ends\n"
     "are the same",
     TakeStripTrailingCr},
    {"archives", '\0', no_argument, nullptr, kReport,
     "with --report: an archive both trees hold and\n"
     "whose bytes differ is compared member by member\n"
     "(its members listed below its path)",
     TakeArchives},
    {"patterns", '\0', required_argument, "FILE", kReport | kMergeTree,
     "with --report: compare the files that the pattern\n"
     "list FILE names (one pattern a line, \"#\" lines\n"
     "skipped) instead of the window's saved list",
     TakePatternFile},
    {"include", '\0', required_argument, "PATTERN", kReport | kMergeTree,
     "with --report: compare the files named PATTERN\n"
     "(repeatable; as a line of the pattern list; without\n"
     "--patterns in place of the saved list)",
     TakeListed<&PatternOptions::includes>},
    {"exclude", '\0', required_argument, "PATTERN", kReport | kMergeTree,
     "with --report: leave out the files named PATTERN;\n"
     "PATTERN/ leaves out the directories so named, with\n"
     "all below them (repeatable; as a \"!\" line of the\n"
     "pattern list)",
     TakeListed<&PatternOptions::exclusions>},
    {"exclude-from", '\0', required_argument, "FILE", kReport | kMergeTree,
     "with --report: leave out the files named by the\n"
     "patterns of FILE, one a line (as --exclude)",
     TakeListed<&PatternOptions::excludeFiles>},
    {"no-patterns", '\0', no_argument, nullptr, kReport | kMergeTree,
     "with --report: compare every file (the pattern\n"
     "\"*\") instead of the window's saved list",
     TakeNoPatterns},
    {"format", '\0', required_argument, "FORMAT", kReport | kMergeTree,
     "with --report: text (the default), json or csv", TakeFormat},
    {"name-status", '\0', no_argument, nullptr, kReport,
     "with --report: a line per entry, its letter (M\n"
     "changed, A added, D deleted, E unreadable), a tab\n"
     "and its path, as git diff --name-status",
     TakeNameStatus},
    {"merge", '\0', required_argument, "MERGE", kReport,
     "with --report: also what the merge tree MERGE holds\n"
     "for each listed file: untouched (the old file),\n"
     "taken (the new one), both (neither), missing or\n"
     "unreadable; shown by --format=json and csv",
     TakeMerge},
    {"null", 'z', no_argument, nullptr, kReport,
     "with --report: as --name-status, each letter and\n"
     "each path ended by NUL (no quotes), as git's -z",
     TakeNulEnds},
    {"find-renames", 'M', optional_argument, "N", kReport,
     "with --report: list a deleted and an added file\n"
     "as one moved file when their bytes are equal or\n"
     "N % of their lines are common (50; -M90, -M100%)",
     TakeFindMoves},
    {"brief", 'q', no_argument, nullptr, kReport | kDiff,
     "with --report or --diff: print nothing, only\n"
     "the exit status tells",
     TakeBrief},
    {"unified", 'u', optional_argument, "N", kDiff | kReport,
     "with --diff: a unified difference with N lines\n"
     "of context (3), which patch applies to OLDFILE;\n"
     "with --report: one of every changed text file, in\n"
     "path order as diff -ru writes it, which patch -p1\n"
     "applies in OLD to give NEW",
     TakeUnified},
    {nullptr, 'U', required_argument, "N", kDiff | kReport, "as --unified=N", TakeUnified},
    {"new-file", 'N', no_argument, nullptr, kReport,
     "with --report -u: a file that one tree lacks is\n"
     "empty there, so that the patch adds and deletes\n"
     "files too (as diff -N)",
     TakeAbsentAsEmpty},
    {"color", '\0', optional_argument, "WHEN", kDiff,
     "with --diff: colour the lines always, never or\n"
     "auto (the default: on a terminal, unless\n"
     "NO_COLOR is set); --color alone is always",
     TakeColour},
    {"dry-run", '\0', no_argument, nullptr, kMergeTree,
     "with --merge-tree: look at every file and merge it\n"
     "in memory, write nothing, and list what would be done",
     TakeDryRun},
    {"output", 'o', required_argument, "FILE", kMerge3,
     "with --merge3: write the merged file to FILE\n"
     "instead of standard output, replacing it whole\n"
     "(its mode kept) or not at all",
     TakeOutput},
    {"label", 'L', required_argument, "LABEL", kMerge3 | kDiff,
     "with --merge3: the names of NEWFILE, OLDFILE and\n"
     "MERGEFILE in conflict blocks, one -L each in this\n"
     "order (the paths as given by default); with --diff:\n"
     "the names the headers show for NEWFILE, then\n"
     "OLDFILE (as diff --label)",
     TakeLabel},
};

// getopt_long's code for an option: its letter, else a number past every letter.
constexpr int kFirstLongCode = 256;

// --help gives 'h'; --jobs, at index 10 and without a letter, gives 266. Starting at 256 keeps the
// two kinds apart and clear of '?' and ':', which getopt_long returns for errors.
int CodeOf(size_t index) {
    const char letter = kOptions[index].letter;
    return letter != '\0' ? letter : kFirstLongCode + static_cast<int>(index);
}

// Null for a code that belongs to no row, by which Refusal tells an unknown letter from a known
// option.
const Option* OptionOfCode(int code) {
    for (size_t i = 0; i < std::size(kOptions); ++i) {
        if (CodeOf(i) == code) {
            return &kOptions[i];
        }
    }
    return nullptr;
}

// The short options for getopt_long: ':' first, so that a missing value is told apart
// from an unknown option.
std::string ShortOptions() {
    std::string letters = ":";
    for (const Option& option : kOptions) {
        if (option.letter != '\0') {
            letters += option.letter;
            // One colon demands a value; two make it optional, and then it must be joined to the
            // letter: -M90 gives a share, but in -M 90 the 90 is a path.
            letters += option.argument == required_argument   ? ":"
                       : option.argument == optional_argument ? "::"
                                                              : "";
        }
    }
    // With the rows above this is ":hwbiBzM::qu::U:No:L:".
    return letters;
}

std::vector<struct option> LongOptions() {
    std::vector<struct option> options;
    for (size_t i = 0; i < std::size(kOptions); ++i) {
        if (kOptions[i].name != nullptr) {
            // The null flag pointer makes getopt_long return the code itself instead of storing
            // it.
            options.push_back({kOptions[i].name, kOptions[i].argument, nullptr, CodeOf(i)});
        }
    }
    // getopt_long finds the end of the table by this row of zeros.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// How the user wrote the option in word: "--name" or "-x".
std::string Spelling(const Option& option, std::string_view word) {
    // An abbreviated --jo is shown as --jobs, and the last letter of a cluster like -zo as -o.
    return word.starts_with("--") && option.name != nullptr ? std::string("--") + option.name
                                                            : std::string("-") + option.letter;
}

// The option as the usage text names it first: "--name", else "-x".
std::string MainSpelling(const Option& option) {
    return option.name != nullptr ? std::string("--") + option.name
                                  : std::string("-") + option.letter;
}

// The word that getopt_long refused: an unknown letter, an unknown or ambiguous long
// name, or a value given to an option that takes none.
std::string Refusal(int unknownLetter, const char* word) {
    // getopt_long leaves in optopt the code of a known option that was given a value it does not
    // take: --brief=x arrives as 'q' and is shown as --brief. Zero stands for a long name it could
    // not settle.
    if (const Option* option = unknownLetter != 0 ? OptionOfCode(unknownLetter) : nullptr) {
        return Error(QT_TRANSLATE_NOOP("CommandLine", "オプション '%1' は値をとりません"), {MainSpelling(*option)});
    }
    if (unknownLetter != 0) {
        return Error(QT_TRANSLATE_NOOP("CommandLine", "不明なオプション '%1'"), {std::string("-") + static_cast<char>(unknownLetter)});
    }
    const std::string_view given = word;
    // Cuts the name out of the word: "--foo=bar" gives "foo". Without "=", find returns npos and
    // the count runs to the end.
    const std::string_view name = given.substr(2, given.find('=') - 2);
    size_t matches = 0;
    for (const Option& option : kOptions) {
        // getopt_long accepts unique beginnings of names, so a beginning with several matches was
        // ambiguous: --no fits no-history and no-patterns.
        matches += option.name != nullptr && std::string_view(option.name).starts_with(name);
    }
    const std::string shown(given.substr(0, name.size() + 2));
    return matches > 1 ? Error(QT_TRANSLATE_NOOP("CommandLine", "あいまいなオプション '%1'"), {shown})
                       : Error(QT_TRANSLATE_NOOP("CommandLine", "不明なオプション '%1'"), {shown});
}

CommandLine Invalid(std::string error) {
    // Starts from a fresh CommandLine, so nothing taken before the error reaches the caller.
    CommandLine line;
    line.mode = Mode::Invalid;
    line.error = std::move(error);
    return line;
}

// No path is a directory or an archive and at least one exists: files to view, of which some may be
// unreadable (the viewer then shows nothing, the merge view says so). Paths that are all
// missing are more likely mistyped directories, which the main window names in its
// refusal.
bool NamesFiles(const std::vector<std::string>& paths, size_t count) {
    if (paths.size() != count) {
        return false;
    }
    int existing = 0;
    for (const std::string& path : paths) {
        struct stat status;
        // A missing path is passed over, so that one existing file and one mistyped name still
        // open the viewer.
        if (::stat(path.c_str(), &status) == 0) {
            // One directory or archive among them settles it: the paths are roots for the main
            // window.
            if (S_ISDIR(status.st_mode) || engine::IsArchiveRoot(path)) {
                return false;
            }
            ++existing;
        }
    }
    return existing > 0;
}

// What git hands GIT_EXTERNAL_DIFF: the path alone for an unmerged one, else "path
// old-file old-hex old-mode new-file new-hex new-mode", and for a rename or a copy the
// new path and git's note of it after them.
bool IsGitsArgumentCount(size_t count) {
    return count == 1 || count == 7 || count == 9;
}

// An object name, or "." for a side that is not there.
bool IsHexOrDot(std::string_view text) {
    // Git writes object names in lower case, with 40 digits for SHA-1 and 64 for SHA-256.
    return text == "." || ((text.size() == 40 || text.size() == 64) &&
                           text.find_first_not_of("0123456789abcdef") == std::string_view::npos);
}

bool IsModeOrDot(std::string_view text) {
    // Six octal digits, as 100644 for a plain file.
    return text == "." ||
           (text.size() == 6 && text.find_first_not_of("01234567") == std::string_view::npos);
}

// The seven or nine arguments of git's, by their object names and modes, when no mode
// was asked for.
bool LooksLikeGitsArguments(const std::vector<std::string>& paths) {
    // Counted from 0, the old object name and mode are at 2 and 3, the new ones at 5 and 6; the
    // file names at 1 and 4 are not looked at. The two further arguments of a rename come last and
    // shift nothing.
    return (paths.size() == 7 || paths.size() == 9) && IsHexOrDot(paths[2]) &&
           IsModeOrDot(paths[3]) && IsHexOrDot(paths[5]) && IsModeOrDot(paths[6]);
}

size_t PathCountOf(Mode mode) {
    // Asked only for headless modes other than GitExternalDiff, so the final 1 is for --new-only
    // and --old-only.
    return mode == Mode::Merge3 || mode == Mode::MergeTree ? kMergeFiles
           : mode == Mode::Report || mode == Mode::Diff    ? 2
                                                           : 1;
}

// The modes of the mask as a user names them, for an option given with another one.
std::string ModeNames(unsigned modes) {
    std::vector<std::string> names;
    const std::pair<unsigned, const char*> kNames[] = {
        {kWindows, Say(QT_TRANSLATE_NOOP("CommandLine", "ウィンドウ"))},           {Bit(Mode::Report), "--report"},
        {Bit(Mode::Diff), "--diff"},        {Bit(Mode::NewOnly), "--new-only"},
        {Bit(Mode::OldOnly), "--old-only"}, {kMerge3, "--merge3"},
        {kMergeTree, "--merge-tree"},
    };
    for (const auto& [bits, name] : kNames) {
        // All bits of a row must be in the mask, so the window is named only for options that both
        // Window and Viewer take. A bit without a row, as MergeView's, is not named.
        if ((modes & bits) == bits) {
            names.emplace_back(name);
        }
    }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        // Nothing goes before the first name; the last is joined by the word for "and", those
        // between by a comma.
        text += (i == 0                  ? ""
                 : i + 1 == names.size() ? Say(QT_TRANSLATE_NOOP("CommandLine", " と "))
                                         : Say(QT_TRANSLATE_NOOP("CommandLine", "、"))) +
                names[i];
    }
    return text;
}

// What the whole command line asks for, once every option was taken: the viewer for two
// files, then the checks that need the mode and the paths.
CommandLine Completed(CommandLine line, const std::vector<const Option*>& given) {
    // Done before headless is worked out, so that git's seven or nine arguments are not held to
    // the window's limit of three paths.
    if (line.mode == Mode::Window && LooksLikeGitsArguments(line.paths)) {
        line.mode = Mode::GitExternalDiff;
    }
    const bool headless = IsHeadless(line.mode);
    if (line.mode == Mode::GitExternalDiff) {
        if (!IsGitsArgumentCount(line.paths.size())) {
            return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "--git-external-diff は git が渡す 1、7、9 個の引数をとります")));
        }
    } else if (headless && line.paths.size() != PathCountOf(line.mode)) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "パスの数が違います")));
    }
    if (!headless && line.paths.size() > 3) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "ディレクトリは三つまでです")));
    }
    // Only now can files be told from folders: two files turn the main window into the viewer,
    // three into the merge view below.
    if (!headless && NamesFiles(line.paths, 2)) {
        line.mode = Mode::Viewer;
    }
    if (!headless && NamesFiles(line.paths, kMergeFiles)) {
        line.mode = Mode::MergeView;
    }
    // Runs after the mode has settled, so that --side-by-side passes for two files and
    // --no-history is refused for three.
    for (const Option* option : given) {
        if ((option->modes & Bit(line.mode)) == 0) {
            return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "%1 は %2 だけのものです"), {MainSpelling(*option), ModeNames(option->modes)}));
        }
    }
    if (line.quitWhenDone && line.paths.size() < 2) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "--quit-when-done には NEW と OLD が必要です")));
    }
    // The mask lets --format through for --merge-tree, so csv needs a check of its own.
    if (line.mode == Mode::MergeTree && line.format == CommandLine::ReportFormat::Csv) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "--merge-tree の --format は text か json です")));
    }
    if (line.nulEnds && line.format != CommandLine::ReportFormat::Text) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "--null はテキストの一覧だけのものです")));
    }
    if (line.nameStatus && line.format != CommandLine::ReportFormat::Text) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "--name-status はテキストの一覧だけのものです")));
    }
    // --exclude and --exclude-from stay allowed, as they can still narrow the pattern "*".
    if (line.patterns.none && (!line.patterns.file.empty() || !line.patterns.includes.empty())) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "--no-patterns は --patterns とも --include とも一緒に使えません")));
    }
    if (line.mode == Mode::Diff && line.labels.size() > 2) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "--diff では --label は二つまで (NEWFILE、OLDFILE の順) です")));
    }
    // The mask has already confined -N to --report; what is left to check is -u.
    if (line.absentAsEmpty && !line.unified) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "-N は --report -u だけのものです")));
    }
    // For --diff, -u and -q may be given together, hence the test of the mode.
    if (line.mode == Mode::Report && line.unified &&
        (line.brief || line.nulEnds || line.nameStatus ||
         line.format != CommandLine::ReportFormat::Text)) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "--report -u はそれだけで一つのテキストです: -q、-z、--name-status、--format は使えません")));
    }
    // The mask also admits Mode::Window, which two folders or no paths leave in place.
    if (line.sideBySide && line.mode != Mode::Viewer) {
        return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "--side-by-side には NEWFILE と OLDFILE が必要です")));
    }
    return line;
}

} // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
    // getopt_long moves the paths behind the options: it works on a copy, so that the
    // window's toolkit sees the arguments as given.
    std::vector<char*> args(argv, argv + argc);
    // Keeps the copy ended by a null pointer, as argv itself is.
    args.push_back(nullptr);
    const std::string letters = ShortOptions();
    const std::vector<struct option> longOptions = LongOptions();
    CommandLine line;
    // The rows in the order given, kept until Completed can compare their modes with the final
    // one; the first that does not fit is named.
    std::vector<const Option*> given;
    // Keeps getopt_long from printing messages of its own; Refusal and the branch for ':' word
    // them.
    opterr = 0;
    optind = 0; // a fresh scan, also of an earlier command line
    for (;;) {
        const int code =
            getopt_long(argc, args.data(), letters.c_str(), longOptions.data(), nullptr);
        if (code == -1) {
            break;
        }
        if (code == '?') {
            // For a long name optind has already moved past the word. For a letter within a
            // cluster it may not have, but Refusal then goes by optopt alone.
            return Invalid(Refusal(optopt, args[optind - 1]));
        }
        // With ':' the code is in optopt and belongs to a known option, so the pointer is not
        // null.
        const Option* option = OptionOfCode(code == ':' ? optopt : code);
        if (code == ':') {
            return Invalid(Error(QT_TRANSLATE_NOOP("CommandLine", "オプション '%1' には値が必要です"), {Spelling(*option, args[optind - 1])}));
        }
        // An empty text means the option was taken; the first error ends the scan.
        if (std::string error = option->take(line, optarg); !error.empty()) {
            return Invalid(std::move(error));
        }
        // The rest is neither scanned nor checked: --help --bogus shows the help, while --bogus
        // --help is refused.
        if (line.mode == Mode::Help || line.mode == Mode::Version) {
            return line;
        }
        given.push_back(option);
    }
    // getopt_long has moved the paths to the end of the copy, from optind on; argc leaves out the
    // null pointer added above.
    line.paths.assign(args.begin() + optind, args.begin() + argc);
    return Completed(std::move(line), given);
}

// The caller chooses the exit status; this only words the trouble and points to the help.
void SayUsageError(const std::string& error) {
    SayLine(error);
    std::fprintf(stderr, "%s\n",
                 Say(QT_TRANSLATE_NOOP("CommandLine", "'dirsift --help' を見てください。")));
}

// A fixed head and tail frame one entry for each row of kOptions that has a usage text. None of it
// goes through Say, unlike the errors.
std::string UsageText() {
    std::string text =
        "Usage:\n"
        "  dirsift [NEW OLD [MERGE]]     open the window; with NEW and OLD, compare at once\n"
        "  dirsift NEWFILE OLDFILE       show the difference of two files in the viewer\n"
        "  dirsift NEWFILE OLDFILE MERGEFILE\n"
        "                                merge the change from OLDFILE to NEWFILE into\n"
        "                                MERGEFILE in a window of three columns\n"
        "  dirsift --quit-when-done NEW OLD\n"
        "                                compare in the window and quit when it ends;\n"
        "                                with two or three files, quit once the text is shown\n"
        "  dirsift --report NEW OLD      print the changed, added and deleted files\n"
        "  dirsift --diff NEWFILE OLDFILE\n"
        "                                print the line difference of two files\n"
        "  dirsift --new-only FILE       print FILE numbered as a new file\n"
        "  dirsift --old-only FILE       print FILE numbered as an old file\n"
        "  dirsift --merge3 NEWFILE OLDFILE MERGEFILE\n"
        "                                print MERGEFILE with the change from OLDFILE\n"
        "                                to NEWFILE merged into it, conflicts marked\n"
        "  dirsift --merge-tree NEW OLD MERGE\n"
        "                                bring the change from OLD to NEW into the\n"
        "                                merge tree MERGE: files left as OLD get NEW's,\n"
        "                                files both changed the clean three-way merge,\n"
        "                                deleted files go to the trash; conflicts stay\n"
        "  dirsift --git-external-diff PATH OLDFILE OLDHEX OLDMODE NEWFILE NEWHEX NEWMODE\n"
        "                                as GIT_EXTERNAL_DIFF: the unified difference\n"
        "                                with git's labels (git's seven arguments alone\n"
        "                                are taken so too)\n"
        "  dirsift -h, --help            show this text\n"
        "  dirsift --version             show the program's name and version\n"
        "\n"
        "Options:\n";
    // Where the explanations begin: "  -w, --ignore-all-space" is 24 characters long and gets 8
    // spaces, while a form of 32 or more puts its explanation on the next line.
    constexpr size_t kTextColumn = 32;
    for (const Option& option : kOptions) {
        if (option.usage == nullptr) {
            continue;
        }
        // Four spaces stand in for a missing letter, so that the long names line up in one column.
        std::string forms = option.letter != '\0' ? std::string("  -") + option.letter : "    ";
        if (option.name != nullptr) {
            forms += std::string(option.letter != '\0' ? ", --" : "  --") + option.name;
        }
        if (option.argument == required_argument) {
            // A long form takes its value after "=", a lone letter after a space: "--jobs=N", but
            // "-U N".
            forms += std::string(option.name != nullptr ? "=" : " ") + option.value;
        } else if (option.argument == optional_argument) {
            forms += std::string("[=") + option.value + "]";
        }
        text += forms;
        text += forms.size() < kTextColumn ? std::string(kTextColumn - forms.size(), ' ')
                                           : "\n" + std::string(kTextColumn, ' ');
        // Each line break in a usage text is followed by the indent, so the rows of kOptions hold
        // their lines without it.
        for (const char* c = option.usage; *c != '\0'; ++c) {
            text += *c;
            if (*c == '\n') {
                text += std::string(kTextColumn, ' ');
            }
        }
        text += '\n';
    }
    // Has no row in kOptions because getopt_long handles "--" itself.
    text += "      --                        end the options: every later argument is a path\n"
            "\n"
            "Exit status of --report and --diff: 0 no difference, 1 differences,\n"
            "2 trouble (a refused directory, a file that cannot be opened; --report names\n"
            "each entry it could not read on standard error; a text that could not be\n"
            "written; a wrong command line).\n"
            "Exit status of --merge3: 0 merged without conflicts, 1 conflicts (their\n"
            "number on standard error), 2 trouble (a file that cannot be read, a binary\n"
            "file, a text that could not be written: then nothing is written).\n"
            "Exit status of --merge-tree: 0 all merged, 1 conflicts or files left as\n"
            "they were (each named on standard error), 2 trouble (a refused folder, a\n"
            "file that failed: it keeps its old content).\n"
            "With --quit-when-done: 0 done, 2 refused directories or an unreadable file.\n"
            "Ended by signal N, in every mode: 128+N (130 for SIGINT, 143 for SIGTERM).\n";
    return text;
}

std::string VersionText() {
    return std::string("dirsift ") + res::kVersionNumber + "\n" + res::kCopyrightLine + "\n";
}

} // namespace cli
