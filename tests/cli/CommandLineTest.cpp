/*
 * Checks how ParseCommandLine turns arguments into a mode, paths and options, and which message it
 * gives when it refuses them. The tests go through Parse, which builds an argv as a program would
 * receive it, and most run a table of cases through one loop. The first test creates real files,
 * because without a mode option the result depends on what the paths are. The others use bare
 * names such as "n" and "o", which need not exist.
 */
#include "cli/CommandLine.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <vector>

using namespace cli;
using namespace linediff;

namespace {

// The argument strings are a local copy that dies on return, so the CommandLine handed back must
// own its texts and not point into argv.
CommandLine Parse(std::vector<std::string> args) {
    // Takes the place of argv[0], the program name. It has to go in before the pointers are
    // collected, since inserting moves the strings.
    args.insert(args.begin(), "dirsift");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // Compares pointers, not characters: a parser that moves options ahead of the paths inside
    // argv, as GNU getopt_long does by default, would fail here even with the texts intact.
    const std::vector<char*> given = argv;
    CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(argv, given) << "the window's toolkit sees the arguments as given";
    return line;
}

} // namespace

TEST(CommandLine, TwoFilesOpenTheViewerTwoDirectoriesTheMainWindow) {
    TempDir temp;
    makeFile(temp / "a.txt", "a\n");
    makeFile(temp / "b.txt", "b\n");
    makeDir(temp / "dir");
    // Makes one compressed and one plain archive. The && chain carries a failure of any step into
    // the exit status, and the assertion ends the test there, since the archive cases below need
    // both files.
    ASSERT_EQ(std::system(("cd '" + temp.Path() + "' && tar czf n.tgz a.txt && tar cf o.tar b.txt")
                              .c_str()),
              0);
    using Mode = CommandLine::Mode;
    struct Case {
        std::vector<std::string> args;
        Mode mode;
    };
    // With two paths, one existing file that is neither a directory nor an archive is enough for
    // the viewer if the other is a file, a device such as /dev/null, or missing. A directory or an
    // archive on either side, or two missing paths, gives the main window. Three paths follow the
    // same idea: a missing one still gives the merge view, a directory the window.
    const Case cases[] = {
        {{temp / "a.txt", temp / "b.txt"}, Mode::Viewer},
        {{temp / "a.txt", temp / "missing"}, Mode::Viewer}, // shown empty, as unreadable
        {{temp / "missing", temp / "b.txt"}, Mode::Viewer},
        {{"/dev/null", temp / "b.txt"}, Mode::Viewer},
        {{temp / "dir", temp / "b.txt"}, Mode::Window},
        {{temp / "a.txt", temp / "dir"}, Mode::Window},
        {{temp / "missing", temp / "missing2"}, Mode::Window},
        {{temp / "a.txt", temp / "b.txt", temp / "dir"}, Mode::Window},
        {{temp / "a.txt", temp / "b.txt", temp / "a.txt"}, Mode::MergeView},
        {{temp / "a.txt", temp / "missing", temp / "b.txt"}, Mode::MergeView}, // says so
        {{temp / "a.txt"}, Mode::Window},
        {{temp / "n.tgz", temp / "o.tar"}, Mode::Window}, // archives compare as folders
        {{temp / "n.tgz", temp / "dir"}, Mode::Window},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.mode, c.mode) << c.args[0] << " " << c.args.back();
        // Paths come back as typed and in order, whatever the mode, including those that do not
        // exist.
        EXPECT_EQ(line.paths, c.args);
    }
    const CommandLine quit = Parse({"--quit-when-done", temp / "a.txt", temp / "b.txt"});
    EXPECT_EQ(quit.mode, Mode::Viewer);
    EXPECT_TRUE(quit.quitWhenDone);
    // An option between the two files must not split them or change the mode.
    const CommandLine columns = Parse({temp / "a.txt", "--side-by-side", temp / "b.txt"});
    EXPECT_EQ(columns.mode, Mode::Viewer);
    EXPECT_TRUE(columns.sideBySide);
    EXPECT_FALSE(quit.sideBySide);
    EXPECT_NE(UsageText().find("dirsift NEWFILE OLDFILE"), std::string::npos);
    EXPECT_NE(UsageText().find("--side-by-side"), std::string::npos);
}

TEST(CommandLine, OptionFormsOfTheGnuConventions) {
    using Mode = CommandLine::Mode;
    struct Case {
        std::vector<std::string> args;
        Mode mode;
        std::vector<std::string> paths;
        // 0 stands for no --jobs given; a given count starts at 1, so the two cannot be confused.
        unsigned jobs;
    };
    // Values may be attached or separate, options may follow paths, "--" turns what comes after it
    // into paths, and a lone "-" is a path. Arguments are read from left to right and the first
    // decisive one wins: "--bogus" before "-h" is an error, while "-h" before "--bogus" gives the
    // help. Help, version and errors leave the paths empty, even with "x" read before "--version".
    const Case cases[] = {
        {{"--report", "--jobs=4", "n", "o"}, Mode::Report, {"n", "o"}, 4},
        {{"--report", "--jobs", "4", "n", "o"}, Mode::Report, {"n", "o"}, 4},
        {{"n", "--jobs", "64", "o", "--report"}, Mode::Report, {"n", "o"}, 64},
        {{"--rep", "n", "o"}, Mode::Report, {"n", "o"}, 0}, // a unique abbreviation
        {{"--diff", "--", "-n", "--o"}, Mode::Diff, {"-n", "--o"}, 0},
        {{"--new-only", "-"}, Mode::NewOnly, {"-"}, 0},
        {{"--bogus", "-h"}, Mode::Invalid, {}, 0}, // refused before the help is seen
        {{"--report", "-h", "--bogus"}, Mode::Help, {}, 0},
        {{"--help"}, Mode::Help, {}, 0},
        {{"x", "--version"}, Mode::Version, {}, 0},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.mode, c.mode) << c.args[0] << " " << c.args[1] << ": " << line.error;
        EXPECT_EQ(line.paths, c.paths) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(line.jobs, c.jobs) << c.args[0] << " " << c.args[1];
    }
}

// git's -M forms: the share of common lines in percent, "%" allowed.
TEST(CommandLine, FindMovesTakesTheShareOfCommonLines) {
    struct Case {
        std::vector<std::string> args;
        bool findMoves;
        unsigned similarity;
    };
    // The share is optional and counts only when attached. In "-M n o" the "n" stays a path: taken
    // as the share, it would leave one path and the mode would be Invalid, not Report. Without a
    // number the share is 50, with or without -M.
    const Case cases[] = {
        {{"--report", "n", "o"}, false, 50},
        {{"--report", "-M", "n", "o"}, true, 50},
        {{"--report", "-M90", "n", "o"}, true, 90},
        {{"--report", "-M100%", "n", "o"}, true, 100},
        {{"--report", "--find-renames=0", "n", "o"}, true, 0},
        {{"--report", "--find-renames", "n", "o"}, true, 50},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.mode, CommandLine::Mode::Report) << c.args[1] << line.error;
        EXPECT_EQ(line.findMoves, c.findMoves) << c.args[1];
        EXPECT_EQ(line.moveSimilarity, c.similarity) << c.args[1];
    }
    // Just above the highest share of 100, not a number, and a mode that does not look for moves.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--report", "-M101", "n", "o"},
                                                 {"--report", "-Mx", "n", "o"},
                                                 {"--diff", "-M", "n", "o"}}) {
        EXPECT_EQ(Parse(args).mode, CommandLine::Mode::Invalid) << args[1];
    }
}

// Each refusal is one line that names what was wrong.
TEST(CommandLine, UsageErrorsNameTheirCause) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Messages are compared in full, so a change of wording has to be made here too. An unknown
    // option is named without its value, and from the cluster "-xh" just the first bad letter is
    // named. The count must be plain digits: "+4" is refused although 4 is in range, and the
    // twenty nines, too large for 64 bits, must not wrap round to an accepted number. The
    // --side-by-side case relies on "n" and "o" not being files in the working directory, as two
    // files would open the viewer.
    const Case cases[] = {
        {{"--bogus=1", "n", "o"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-xh"}, "unknown option '-x'"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--report", "n", "o", "--jobs"}, "option '--jobs' needs a value"},
        {{"--report", "--jobs=0", "n", "o"}, "--jobs needs a count from 1 to 64"},
        {{"--report", "--jobs=65", "n", "o"}, "--jobs needs a count from 1 to 64"},
        {{"--report", "--jobs=+4", "n", "o"}, "--jobs needs a count from 1 to 64"},
        {{"--report", "--jobs=99999999999999999999", "n", "o"},
         "--jobs needs a count from 1 to 64"},
        {{"--diff", "--jobs=2", "n", "o"}, "--jobs is only for the window, --report and --merge-tree"},
        {{"--report", "--quit-when-done", "n", "o"}, "--quit-when-done is only for the window"},
        {{"--quit-when-done", "n"}, "--quit-when-done needs NEW and OLD"},
        {{"--side-by-side", "n", "o"}, "--side-by-side needs NEWFILE and OLDFILE"},
        {{"--diff", "--side-by-side", "n", "o"}, "--side-by-side is only for the window"},
        {{"--report", "--diff", "n", "o"},
         "only one of --report, --diff, --new-only, --old-only, --merge3, --merge-tree, --git-external-diff"},
        {{"--merge3", "n", "o"}, "wrong number of paths"},
        {{"--merge3", "-L", "a", "-L", "b", "-L", "c", "-L", "d", "n", "o", "m"},
         "at most three labels"},
        {{"--merge3", "-o", "", "n", "o", "m"}, "-o needs a file"},
        {{"--diff", "-o", "out", "n", "o"}, "--output is only for --merge3"},
        {{"--merge3", "--diff", "n", "o", "m"},
         "only one of --report, --diff, --new-only, --old-only, --merge3, --merge-tree, --git-external-diff"},
        {{"--report", "n"}, "wrong number of paths"},
        {{"a", "b", "c", "d"}, "at most three directories"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.mode, CommandLine::Mode::Invalid) << c.args[0];
        EXPECT_EQ(line.error, c.error) << c.args[0];
    }
}

// The three files in the order of git merge-file's labels turned round: new, old, merge.
TEST(CommandLine, Merge3TakesThreeFilesAnOutputAndLabels) {
    const CommandLine plain = Parse({"--merge3", "n", "o", "m"});
    EXPECT_EQ(plain.mode, CommandLine::Mode::Merge3);
    EXPECT_EQ(plain.paths, (std::vector<std::string>{"n", "o", "m"}));
    EXPECT_TRUE(plain.output.empty());
    EXPECT_TRUE(plain.labels.empty());
    // Mixes the spellings and places that options may have. In "-o", "m", "m" the first "m" is the
    // output and the second the merge file, so both may have the same name. Labels keep the order
    // in which they are given.
    const CommandLine line =
        Parse({"n", "-L", "new", "--merge3", "o", "--label=old", "-o", "m", "m", "-Lmine"});
    EXPECT_EQ(line.mode, CommandLine::Mode::Merge3);
    EXPECT_EQ(line.paths, (std::vector<std::string>{"n", "o", "m"}));
    EXPECT_EQ(line.output, "m");
    EXPECT_EQ(line.labels, (std::vector<std::string>{"new", "old", "mine"}));
    const std::string usage = UsageText();
    for (const char* text : {"--merge3 NEWFILE OLDFILE MERGEFILE", "-o, --output=FILE",
                             "-L, --label=LABEL", "Exit status of --merge3"}) {
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    }
}

// diff's flags for what counts as a difference, with --diff; --exclude, repeatable, and
// --strip-trailing-cr with --report; each refused with another mode.
TEST(CommandLine, ComparisonChoicesBelongToTheirModes) {
    const CommandLine diff = Parse({"--diff", "-wi", "--ignore-blank-lines", "n", "o"});
    EXPECT_EQ(diff.mode, CommandLine::Mode::Diff);
    // The whole struct is compared, so a flag set by mistake fails as well as a missing one. "-wi"
    // stands for -w and -i together.
    EXPECT_EQ(diff.lineOptions,
              (LineOptions{.ignoreAllSpace = true, .ignoreCase = true, .ignoreBlankLines = true}));
    EXPECT_EQ(Parse({"--diff", "-b", "n", "o"}).lineOptions,
              LineOptions{.ignoreSpaceChange = true});
    EXPECT_TRUE(Parse({"--report", "--archives", "n", "o"}).archives);
    EXPECT_TRUE(Parse({"--diff", "--strip-trailing-cr", "n", "o"}).stripTrailingCr);
    const CommandLine report = Parse({"--report", "--exclude", "node_modules/", "--exclude=*.o",
                                      "--strip-trailing-cr", "-B", "--ignore-case", "n", "o"});
    EXPECT_EQ(report.mode, CommandLine::Mode::Report);
    // Repeated patterns add up in order and are kept as typed, with the trailing slash.
    EXPECT_EQ(report.patterns.exclusions, (std::vector<std::string>{"node_modules/", "*.o"}));
    EXPECT_TRUE(report.stripTrailingCr);
    EXPECT_EQ(report.lineOptions, (LineOptions{.ignoreCase = true, .ignoreBlankLines = true}));
    // The first three pair an option with a mode that does not take it; the last has the right
    // mode but an empty pattern.
    const std::vector<std::string> refused[] = {
        {"--new-only", "-w", "n"},
        {"--diff", "--exclude", "x", "n", "o"},
        {"--new-only", "--strip-trailing-cr", "n"},
        {"--report", "--exclude=", "n", "o"},
    };
    for (const std::vector<std::string>& args : refused) {
        EXPECT_EQ(Parse(args).mode, CommandLine::Mode::Invalid) << args[1];
    }
    const std::string usage = UsageText();
    for (const char* option :
         {"-w, --ignore-all-space", "-b, --ignore-space-change", "-i, --ignore-case",
          "-B, --ignore-blank-lines", "--strip-trailing-cr", "--exclude=PATTERN"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}
