/*
 * Runs --report on pairs of trees built in a scratch folder and checks the report, the messages
 * and the exit status, often byte for byte. The status is 0 for no difference, 1 for differences,
 * 2 for trouble or wrong usage, and 128 plus the signal number after a quit signal. The tests also
 * hold the program to a fixed order of entries, to its pattern lists, to messages in the user's
 * language and to names that cannot disturb a terminal. Where a process has to be signalled in the
 * middle of its work, the test forks it itself and watches how much it has read.
 */
#include "tests/support/ProcessCounts.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace {

// The first two lines of a text report. They show the folders without surrounding blanks or a
// trailing slash, so callers pass the roots in that form even when the command line had them
// otherwise.
std::string Heading(const std::string& newRoot, const std::string& oldRoot) {
    return "新ディレクトリ : " + newRoot + "\n旧ディレクトリ : " + oldRoot + "\n";
}

class ReportCommandTest : public testing::Test {
protected:
    // Runs a plain report with the test's own configuration folder; a test that writes a pattern
    // list there changes what the next call reports.
    ProgramRun Report(const std::string& newEntry, const std::string& oldEntry) {
        return RunProgram({{"--report", newEntry, oldEntry}, m_dir / "config"});
    }

    TempDir m_dir;
};

TEST_F(ReportCommandTest, ReportsTheSampleTrees) {
    std::string examples = std::string(DIRSIFT_SOURCE_DIR) + "/examples";
    // The slash after the old folder is given on purpose: the heading expected below has none.
    ProgramRun outcome = Report(examples + "/new", examples + "/old/");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "");
    std::string changed = "/src/calc.c\n";
    EXPECT_EQ(outcome.out, Heading(examples + "/new", examples + "/old") + "\n[変更]\n\n" +
                               changed + "\n[追加]\n\n/memo-sjis.txt\n\n[削除]\n\n/todo.txt\n");
}

TEST_F(ReportCommandTest, ListsEachSetInWalkOrderAndExitsByTheResult) {
    makeFile(m_dir / "new/a.c", "1");
    // The byte 0xFF is not valid UTF-8 anywhere. The name must reach the report unchanged all the
    // same, neither replaced nor dropped.
    makeFile(m_dir / "new/sub/\xff.c", "x");
    makeFile(m_dir / "new/same.txt", "s");
    makeFile(m_dir / "old/a.c", "2");
    makeFile(m_dir / "old/same.txt", "s");
    // The folder "deep" is only in the old tree, and what the report names is the file inside it,
    // with its path from the root.
    makeFile(m_dir / "old/sub/deep/gone.h", "g");
    // The leading blank and the trailing slash must both be gone from the heading.
    ProgramRun outcome = Report(" " + (m_dir / "new") + "/", m_dir / "old");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, Heading(m_dir / "new", m_dir / "old") +
                               "\n[変更]\n\n/a.c\n\n[追加]\n\n/sub/\xff.c\n\n[削除]\n\n"
                               "/sub/deep/gone.h\n");

    // With only *.c listed, the deleted gone.h drops out, while a.c and the file in sub stay. The
    // line starting with # is no pattern.
    makeFile(m_dir / "config/dirsift.exp", "# only the sources\n*.c\n");
    outcome = Report(m_dir / "new", m_dir / "old");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, Heading(m_dir / "new", m_dir / "old") +
                               "\n[変更]\n\n/a.c\n\n[追加]\n\n/sub/\xff.c\n\n[削除]\n\n");

    // Now only same.txt is compared, and it is equal in both trees. The three headings still
    // appear, empty, and the status falls to 0.
    makeFile(m_dir / "config/dirsift.exp", "*.txt\n");
    outcome = Report(m_dir / "new", m_dir / "old");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out,
              Heading(m_dir / "new", m_dir / "old") + "\n[変更]\n\n\n[追加]\n\n\n[削除]\n\n");
}

// The saved list applies unless the command line names the files itself, and standard
// error says so when it is not the default "*"; --exclude and --exclude-from add to any
// list.
TEST_F(ReportCommandTest, PatternOptionsTakeThePlaceOfTheSavedList) {
    makeFile(m_dir / "new/a.c", "1");
    makeFile(m_dir / "new/b.txt", "x");
    makeFile(m_dir / "new/sub/c.c", "c");
    makeFile(m_dir / "old/a.c", "2");
    makeFile(m_dir / "old/b.txt", "y");
    makeFile(m_dir / "old/gone.h", "g");
    // This list is the saved one. The two files after it sit outside the configuration folder and
    // count only when an option names them.
    makeFile(m_dir / "config/dirsift.exp", "*.txt\n");
    makeFile(m_dir / "headers", "# the headers\n*.h\n");
    makeFile(m_dir / "skip", "*.c\n\nsub/\n");
    const std::string note =
        "dirsift: using the pattern list " + (m_dir / "config/dirsift.exp") + " (1 patterns)\n";
    const std::string heading = Heading(m_dir / "new", m_dir / "old");
    // A folder counts as a file does, when a pattern names it.
    const std::string onlyNewSub =
        "dirsift: " + (m_dir / "new/sub") + ": a folder that only the new folder has\n";
    // Builds the whole expected report from the three lists. Each list brings its own line feeds,
    // and an empty string leaves just the heading.
    const auto report = [&](const char* changed, const char* added, const char* deleted) {
        return heading + "\n[変更]\n\n" + changed + "\n[追加]\n\n" + added + "\n[削除]\n\n" +
               deleted;
    };
    // Each row gives the options, the report and standard error. Lists add up: headers with
    // --include=*.c gives the C files and gone.h. The skip file takes away *.c and sub/, which
    // leaves b.txt and gone.h of the whole trees. An empty report means that the run must fail.
    const struct {
        std::vector<std::string> options;
        std::string out;
        std::string err;
    } cases[] = {
        {{}, report("/b.txt\n", "", ""), note},
        {{"--exclude=*.txt"}, report("", "", ""), note},
        {{"--no-patterns"}, report("/a.c\n/b.txt\n", "/sub/c.c\n", "/gone.h\n"), onlyNewSub},
        {{"--include=*.c"}, report("/a.c\n", "/sub/c.c\n", ""), ""},
        {{"--patterns", m_dir / "headers"}, report("", "", "/gone.h\n"), ""},
        {{"--patterns=" + (m_dir / "headers"), "--include=*.c"},
         report("/a.c\n", "/sub/c.c\n", "/gone.h\n"), ""},
        {{"--no-patterns", "--exclude-from", m_dir / "skip"}, report("/b.txt\n", "", "/gone.h\n"),
         ""},
        {{"--include=sub"}, report("", "", ""), onlyNewSub},
        {{"--patterns=" + (m_dir / "none")}, "",
         "dirsift: " + (m_dir / "none") + ": No such file or directory\n"},
        {{"--exclude-from=" + (m_dir / "new")}, "",
         "dirsift: " + (m_dir / "new") + ": Is a directory\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--report", m_dir / "new", m_dir / "old"};
        // The options go in after --report and before the two folders.
        args.insert(args.begin() + 1, c.options.begin(), c.options.end());
        // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG, so they have to be unset for
        // the messages to be in the language asked for.
        ProgramRun outcome = RunProgram({.args = args,
                                         .configDir = m_dir / "config",
                                         .environment = {{"LANG", "C"}},
                                         .unset = {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}});
        const std::string shown = c.options.empty() ? "(none)" : c.options[0];
        EXPECT_EQ(outcome.out, c.out) << shown;
        EXPECT_EQ(outcome.err, c.err) << shown;
        // Empty sets alone do not mean equal trees. With --include=sub no file is listed, but the
        // folder itself is only in the new tree, so the status is 1; the word "folder" in the
        // message tells that case apart.
        const bool same = c.out == report("", "", "") && c.err.find("folder") == std::string::npos;
        EXPECT_EQ(outcome.exitCode, c.out.empty() ? 2 : same ? 0 : 1) << shown;
    }
    // One option asks for no list and the other gives one, so the pair is refused rather than one
    // of them winning silently.
    const ProgramRun both = RunProgram(
        {.args = {"--report", "--no-patterns", "--include=*.c", m_dir / "new", m_dir / "old"}});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("--no-patterns goes with neither"), std::string::npos) << both.err;
}

// Files and subdirectories come in the order of their name bytes, whatever order the
// file system keeps: two trees made in opposite orders give one report.
TEST_F(ReportCommandTest, TheSameTreesGiveTheSameReportInWhateverOrderTheyWereMade) {
    // The names are picked so that byte order shows: "B" (0x42) comes before "a" (0x61), "_"
    // (0x5F) before the small letters, and the character starting with 0xE3 after "zeta". Files of
    // a folder come before its subfolders.
    const std::vector<std::string> files = {"beta", "alpha", "omega",        "zeta", "mid",
                                            "B/x",  "a/x",   "\xe3\x81\x82", "_"};
    std::string expected;
    for (int pass = 0; pass < 2; ++pass) {
        const std::string pair = m_dir / std::to_string(pass);
        std::vector<std::string> order = files;
        if (pass == 1) {
            std::reverse(order.begin(), order.end());
        }
        for (const std::string& file : order) {
            makeFile(pair + "/new/" + file, "new");
        }
        // The old tree is empty, so every file is listed as added and the order can be read from
        // one set.
        makeDir(pair + "/old");
        ProgramRun outcome = Report(pair + "/new", pair + "/old");
        EXPECT_EQ(outcome.exitCode, 1);
        // Cuts off the heading, which names a different folder in each pass.
        const std::string sets = outcome.out.substr(outcome.out.find("\n\n["));
        EXPECT_EQ(sets, "\n\n[変更]\n\n\n[追加]\n\n/_\n/alpha\n/beta\n/mid\n/omega\n/zeta\n"
                        "/\xe3\x81\x82\n/B/x\n/a/x\n\n[削除]\n\n")
            << "made in order " << pass;
    }
}

// Files that are there but cannot be read, in either tree, stand under a heading of their
// own after the other three, never as added or deleted; the reasons go to standard error.
TEST_F(ReportCommandTest, FilesThatCannotBeReadAreListedUnderTheirOwnHeading) {
    // The program runs as an ordinary user below and must pass through this folder to reach the
    // trees.
    ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0);
    const std::string newRoot = m_dir / "new";
    const std::string oldRoot = m_dir / "old";
    // The contents are equal on both sides, so anything reported comes from the modes set next.
    for (const char* file : {"/sub/f", "/g", "/same"}) {
        makeFile(newRoot + file, "x");
        makeFile(oldRoot + file, "x");
    }
    ASSERT_EQ(::chmod((newRoot + "/sub/f").c_str(), 0), 0);
    ASSERT_EQ(::chmod((oldRoot + "/g").c_str(), 0), 0);
    ProgramLaunch launch{{"--report", newRoot, oldRoot}, m_dir / "config"};
    // Root may read a file whatever its mode, so without this the test would see no trouble when
    // run as root.
    launch.ordinaryUser = true;
    ProgramRun outcome = RunProgram(launch);
    EXPECT_EQ(outcome.exitCode, 2);
    // /g is unreadable in the old tree and /sub/f in the new one; both stand in the one list, the
    // file of the root before that of the subfolder.
    EXPECT_EQ(outcome.out, Heading(newRoot, oldRoot) +
                               "\n[変更]\n\n\n[追加]\n\n\n[削除]\n\n\n[不可]\n\n/g\n/sub/f\n");
    EXPECT_EQ(outcome.err, "dirsift: " + oldRoot + "/g: Permission denied\ndirsift: " + newRoot +
                               "/sub/f: Permission denied\n");
}

// A folder in one tree only that cannot be entered, for its mode (as an ordinary user) or
// for a path beyond PATH_MAX: unreadable in every form, with its reason, and trouble.
TEST_F(ReportCommandTest, AFolderThatCannotBeEnteredIsUnreadable) {
    // As an ordinary user the program has to get through here before it meets the locked folder.
    ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0);
    const std::string newRoot = m_dir / "new";
    const std::string oldRoot = m_dir / "old";
    makeFile(newRoot + "/locked/f", "x");
    makeDir(oldRoot);
    // The mode is taken away last, since the file inside could not be made afterwards by an
    // ordinary user.
    ASSERT_EQ(::chmod((newRoot + "/locked").c_str(), 0), 0);
    TooDeepDirectory deep(oldRoot);
    // All three formats run on the same trees, with the options between --report and the folders.
    const auto report = [&](std::vector<std::string> options) {
        options.insert(options.begin(), "--report");
        options.push_back(newRoot);
        options.push_back(oldRoot);
        ProgramLaunch launch{options, m_dir / "config"};
        launch.ordinaryUser = true;
        return RunProgram(launch);
    };
    const ProgramRun text = report({});
    EXPECT_EQ(text.exitCode, 2);
    // The trailing slash marks an entry as a folder. The locked one is in the new tree and the
    // deep one in the old, yet they share one list.
    EXPECT_EQ(text.out.substr(text.out.find("[不可]")), "[不可]\n\n/locked/\n" + deep.Relative() + "/\n");
    EXPECT_NE(text.err.find("dirsift: " + newRoot + "/locked/: Permission denied\n"),
              std::string::npos)
        << text.err;
    EXPECT_NE(text.err.find("dirsift: " + oldRoot + deep.Relative() + "/: File name too long\n"),
              std::string::npos);
    // JSON carries the reason as the symbolic errno name, which does not change with the user's
    // language.
    const ProgramRun json = report({"--format=json"});
    EXPECT_EQ(json.exitCode, 2);
    EXPECT_NE(json.out.find("\"kind\": \"unreadable\", \"type\": \"directory\", \"path\": "
                            "\"/locked/\""),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"errno\": \"EACCES\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"errno\": \"ENAMETOOLONG\""), std::string::npos);
    const ProgramRun csv = report({"--format=csv"});
    EXPECT_EQ(csv.exitCode, 2);
    EXPECT_NE(csv.out.find("/locked/"), std::string::npos) << csv.out;
}

// --strip-trailing-cr: text files that differ only in their line ends are the same.
TEST_F(ReportCommandTest, StripTrailingCrMakesLineEndsNoDifference) {
    // The line ends are the only difference, so the option alone decides between status 0 here and
    // 1 in the second run.
    makeFile(m_dir / "new/crlf.txt", "a\r\nb\r\n");
    makeFile(m_dir / "old/crlf.txt", "a\nb\n");
    const std::string sets = "\n\n[変更]\n\n\n[追加]\n\n\n[削除]\n\n";
    ProgramRun outcome = RunProgram(
        {{"--report", "--strip-trailing-cr", m_dir / "new", m_dir / "old"}, m_dir / "config"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out.substr(outcome.out.find("\n\n[")), sets);
    outcome = Report(m_dir / "new", m_dir / "old");
    EXPECT_EQ(outcome.exitCode, 1);
}

// --exclude leaves out what a "!" line of the pattern file would, after that file's own.
TEST_F(ReportCommandTest, ExcludeLeavesOutFilesAndDirectories) {
    // node_modules appears at the root and below lib, since a pattern with just a folder name has
    // to match at either depth.
    for (const char* file : {"/a.c", "/a.o", "/node_modules/m.c", "/lib/node_modules/n.c"}) {
        makeFile(m_dir / "new" + file, "n");
    }
    makeDir(m_dir / "old");
    // The file's list takes every file but *.c. With node_modules/ excluded on top, only a.o is
    // left.
    makeFile(m_dir / "config/dirsift.exp", "*\n!*.c\n");
    ProgramRun outcome =
        RunProgram({{"--report", "--exclude", "node_modules/", m_dir / "new", m_dir / "old"},
                    m_dir / "config"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out.substr(outcome.out.find("\n\n[")),
              "\n\n[変更]\n\n\n[追加]\n\n/a.o\n\n[削除]\n\n");
    // Without the file every name is compared again. Excluding *.o and lib/ then leaves a.c and
    // node_modules/m.c, which no pattern touches any more.
    std::filesystem::remove(m_dir / "config/dirsift.exp");
    outcome = RunProgram(
        {{"--report", "--exclude=*.o", "--exclude", "lib/", m_dir / "new", m_dir / "old"},
         m_dir / "config"});
    EXPECT_EQ(outcome.out.substr(outcome.out.find("\n\n[")),
              "\n\n[変更]\n\n\n[追加]\n\n/a.c\n/node_modules/m.c\n\n[削除]\n\n");
}

// Usage errors and the reasons of a file that cannot be read, in the user's language: the
// windows' translation for every other language than Japanese.
TEST_F(ReportCommandTest, MessagesAreInTheUsersLanguage) {
    const std::string missing = m_dir / "missing";
    // Each row gives a locale, a command line and the exact text on standard error. The French row
    // expects the English text, as a language without a translation of its own.
    const struct {
        const char* language;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"C", {"--report", "--jobs=99", "n", "o"},
         "dirsift: --jobs needs a count from 1 to 64\nTry 'dirsift --help'.\n"},
        {"ja_JP.UTF-8", {"--report", "--jobs=99", "n", "o"},
         "dirsift: --jobs には 1 から 64 までの数を指定してください\n'dirsift --help' を見てください。\n"},
        {"ja_JP.UTF-8", {"--diff", "--format=json", "n", "o"},
         "dirsift: --format は --report と --merge-tree だけのものです\n'dirsift --help' を見てください。\n"},
        {"fr_FR.UTF-8", {"--diff", missing, missing},
         "dirsift: " + missing + ": No such file or directory\n"},
        {"ja_JP.UTF-8", {"--diff", missing, missing},
         "dirsift: " + missing + ": そのようなファイルやディレクトリはありません\n"},
    };
    for (const auto& c : cases) {
        // The variables that would override LANG are unset, so the language of the machine running
        // the test does not matter.
        const ProgramRun run = RunProgram({.args = c.args,
                                           .configDir = m_dir / "config",
                                           .environment = {{"LANG", c.language}},
                                           .unset = {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}});
        EXPECT_EQ(run.exitCode, 2) << c.language;
        EXPECT_EQ(run.err, c.err) << c.language;
    }
}

// Each refusal names the folder, which side it is and why, in the user's language.
TEST_F(ReportCommandTest, RefusesEntriesThatAreNoUsablePairSayingWhichAndWhy) {
    makeDir(m_dir / "dir");
    makeDir(m_dir / "other");
    makeFile(m_dir / "file", "x");
    const std::string cut = m_dir / "cut.zip";
    // The literal is split because "\x04c" would be read as one longer hex escape, "c" being a hex
    // digit. The text begins with the ZIP signature but ends inside the header.
    makeFile(cut, "PK\x03\x04" "cut short");
    const std::string missing = m_dir / "missing";
    const std::string dir = m_dir / "dir";
    // A refusal may be given only up to its reason, as in the Japanese rows that end in a colon
    // and a blank. Where both folders are at fault, both are named in one run, the new one first.
    const struct {
        std::string newEntry;
        std::string oldEntry;
        const char* language;
        std::string refusal;
    } cases[] = {
        {missing, dir, "C", "dirsift: " + missing + ": the new folder: No such file or directory\n"},
        {dir, m_dir / "file", "C",
         "dirsift: " + (m_dir / "file") + ": the old folder: Not a directory\n"},
        {"", "  ", "C",
         "dirsift: '': the new folder: No such file or directory\n"
         "dirsift:   : the old folder: No such file or directory\n"},
        {dir, " " + dir + "/", "C", "dirsift: " + dir + ": the new and the old folder are the same\n"},
        {dir, " " + dir + "/", "ja_JP.UTF-8", "dirsift: " + dir + ": 新旧ディレクトリが同じです\n"},
        {missing, dir, "ja_JP.UTF-8", "dirsift: " + missing + ": 新ディレクトリ: "},
        {cut, dir, "C",
         "dirsift: " + cut + ": the new folder: the archive cannot be read: Truncated ZIP file header\n"},
        {dir, cut, "ja_JP.UTF-8", "dirsift: " + cut + ": 旧ディレクトリ: アーカイブを読めません: "},
    };
    for (const auto& c : cases) {
        ProgramRun outcome = RunProgram({.args = {"--report", c.newEntry, c.oldEntry},
                                         .configDir = m_dir / "config",
                                         .environment = {{"LANG", c.language}},
                                         .unset = {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}});
        EXPECT_EQ(outcome.exitCode, 2) << c.newEntry;
        EXPECT_EQ(outcome.out, "") << c.newEntry;
        // Compares just the start, as long as the expected text, so the wording after it is left
        // open.
        EXPECT_EQ(outcome.err.substr(0, c.refusal.size()), c.refusal) << c.newEntry;
    }
    // A folder that cannot be read would make every file of the other look added or
    // deleted.
    const ProgramRun locked = RunProgram({.args = {"--report", "--no-patterns", "/usr", "/root"},
                                          .configDir = m_dir / "config",
                                          .ordinaryUser = true,
                                          .environment = {{"LANG", "C"}}});
    // The check holds when this user cannot read /root, or when the test runs as root and the
    // program as an ordinary user. For another user who can read /root the outcome is not checked.
    if (::access("/root", R_OK) != 0 || ::geteuid() == 0) {
        EXPECT_EQ(locked.exitCode, 2);
        EXPECT_EQ(locked.err, "dirsift: /root: the old folder: Permission denied\n");
    }
}

// No configuration folder is made beforehand, so its absence after a full run shows that a report
// does not even create one.
TEST_F(ReportCommandTest, WritesNothingToTheSettings) {
    makeFile(m_dir / "new/a", "1");
    makeDir(m_dir / "old");
    ProgramRun outcome = Report(m_dir / "new", m_dir / "old");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "config"));
}

// On a terminal, in the user's language, and only for the text report that a person reads.
TEST_F(ReportCommandTest, ShowsTheProgressOnATerminalOnlyInTheUsersLanguage) {
    makeFile(m_dir / "new/a", "1");
    makeDir(m_dir / "old");
    // The title is what the first status line must begin with; German gets the English one. The
    // rows without a title turn the progress off by an option, by a format meant for programs, or
    // by a terminal that cannot redraw a line.
    const struct {
        const char* language; // "dumb": TERM=dumb
        std::vector<std::string> options;
        const char* title; // nullptr: no progress at all
    } cases[] = {
        {"C", {}, "Pass 1: reading folders "},
        {"ja_JP.UTF-8", {}, "Pass 1: ディレクトリ検索 "},
        {"de_DE.UTF-8", {}, "Pass 1: reading folders "},
        {"C", {"-q"}, nullptr},
        {"C", {"-z"}, nullptr},
        {"ja_JP.UTF-8", {"--format=json"}, nullptr},
        {"dumb", {}, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--report", m_dir / "new", m_dir / "old"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ProgramRun outcome = RunProgram({.args = args,
                                         .configDir = m_dir / "config",
                                         .terminal = ProgramLaunch::Terminal::Stderr,
                                         .environment = {{"LANG", c.language},
                                                         {"TERM", c.language == std::string("dumb")
                                                                      ? "dumb"
                                                                      : "xterm"}},
                                         .unset = {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}});
        EXPECT_EQ(outcome.exitCode, 1) << c.language;
        // Nothing at all may be written then, not even the sequence that clears the line.
        if (c.title == nullptr) {
            EXPECT_EQ(outcome.err, "") << c.language;
            continue;
        }
        // The first directory is shown at once, its "\r" as a blank; the line is cleared
        // when the run ends.
        EXPECT_NE(outcome.err.find("\r" + (c.title + (m_dir / "new")) + "\033[K"),
                  std::string::npos)
            << outcome.err;
        // The last four bytes are the carriage return, ESC, "[" and "K": back to the start of the
        // line and erase to its end.
        EXPECT_EQ(outcome.err.substr(outcome.err.size() - 4), "\r\033[K");
    }
}

// Display columns of UTF-8 text as the status line counts them: wide from U+1100 on.
size_t Columns(const std::string& text) {
    size_t columns = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        // Bytes of the form 10xxxxxx continue a character and take no column of their own.
        if ((byte & 0xC0) != 0x80) {
            // Judges by the first byte only: "a" counts 1, and "デ", the bytes E3 83 87, counts 2.
            // That is close enough for the texts measured here.
            columns += byte >= 0xE1 ? 2 : 1;
        }
    }
    return columns;
}

TEST_F(ReportCommandTest, StatusLineFitsTheTerminalAndShowsNoControlBytes) {
    // ESC, and CSI as the UTF-8 of U+009B (a control to terminals in UTF-8 mode).
    std::string root = m_dir / ("new\x1b[2J\xc2\x9b"
                                "2J" +
                                std::string(100, 'n'));
    makeFile(root + "/a", "1");
    makeDir(m_dir / "old");
    ProgramRun outcome = RunProgram({.args = {"--report", root, m_dir / "old"},
                                     .configDir = m_dir / "config",
                                     .terminal = ProgramLaunch::Terminal::Stderr,
                                     .environment = {{"DIRSIFT_LANG", "ja"}}});
    EXPECT_EQ(outcome.exitCode, 1);
    std::string title = "\rPass 1: ディレクトリ検索 ";
    size_t start = outcome.err.find(title);
    ASSERT_NE(start, std::string::npos) << outcome.err;
    size_t end = outcome.err.find("\033[K", start);
    ASSERT_NE(end, std::string::npos);
    // Takes the line between the carriage return and the erase sequence, which leaves only what is
    // visible on the screen.
    std::string line = outcome.err.substr(start + 1, end - start - 1);
    // Each control becomes one question mark: ESC is a single byte, U+009B is two, and both give
    // one "?". The harmless characters after them stay.
    EXPECT_EQ(line.rfind(title.substr(1) + (m_dir / "new?[2J?2Jnnn"), 0), 0u) << line;
    // Together the two bounds say that the line stays within 80 columns but is cut close to the
    // edge. Counting bytes instead of columns would cut it too early, as the Japanese title takes
    // three bytes for each wide character.
    EXPECT_LT(Columns(line), 80u) << line;
    EXPECT_GT(Columns(line), 70u) << line;
}

// A name that would set the terminal's title and clear its screen, with a C1 control
// (U+009B, CSI, and the lone byte 0x9B an 8-bit terminal takes for it) and a tab:
// escaped on a terminal, quoted as git quotes it into a pipe. The 0x9B inside a
// character stays.
TEST_F(ReportCommandTest, NamesReachATerminalEscapedAndAPipeAsTheyAreOrQuoted) {
    // The literal is broken after \x9b because the digit that follows would be taken into the
    // escape. The last three-byte character contains 0x9B as a continuation byte, and there it is
    // no control.
    const std::string name = "t\x1b]2;owned\x07\x1b[2J\xc2\x9b"
                             "1m\t\x7f\n\x9b"
                             "2J\xe2\x80\x9b.txt";
    makeFile(m_dir / ("new/" + name), "1");
    makeDir(m_dir / "old");
    const std::string tail = "\n[変更]\n\n\n[追加]\n\n";
    // Its line feed would split it into two entries: quoted as git quotes such a path.
    ProgramRun piped = Report(m_dir / "new", m_dir / "old");
    // The quotes and the octal escapes come together. The lone 0x9B passes as it is inside them,
    // while U+009B is written as \302\233.
    EXPECT_EQ(piped.out, Heading(m_dir / "new", m_dir / "old") + tail +
                             "\"/t\\033]2;owned\\a\\033[2J\\302\\233"
                             "1m\\t\\177\\n\x9b"
                             "2J"
                             "\xe2\x80\x9b.txt\"\n\n[削除]\n\n");
    ProgramRun shown = RunProgram({{"--report", m_dir / "new", m_dir / "old"},
                                   m_dir / "config",
                                   ProgramLaunch::Terminal::Stdout});
    EXPECT_EQ(shown.exitCode, 1);
    // On a terminal there are no quotes, and the lone 0x9B is escaped too, as \233. The character
    // ending in 0x9B is still written whole.
    EXPECT_EQ(shown.out, Heading(m_dir / "new", m_dir / "old") + tail +
                             "/t\\033]2;owned\\a\\033[2J\\302\\2331m\\t\\177\\n\\2332J"
                             "\xe2\x80\x9b.txt" +
                             "\n\n[削除]\n\n");
}

TEST_F(ReportCommandTest, ADirectoryNamedWithALineFeedIsOneEntryInAPipe) {
    // Printed raw, this path would take two lines, and the second would look like a file /passwd
    // at the root.
    makeFile(m_dir / "new/x\n/passwd", "root::0:0");
    makeDir(m_dir / "old");
    ProgramRun piped = Report(m_dir / "new", m_dir / "old");
    EXPECT_EQ(piped.out, Heading(m_dir / "new", m_dir / "old") +
                             "\n[変更]\n\n\n[追加]\n\n\"/x\\n/passwd\"\n\n[削除]\n\n");
}

// A report read with cat or less must not let a name recolour, erase or reorder lines:
// any control quotes the name, as git quotes it; other names stay byte for byte.
TEST_F(ReportCommandTest, NamesWithAnyControlAreQuotedIntoAPipe) {
    // The last name holds U+202E, which makes what follows run from right to left. It is not an
    // ASCII control, but it is quoted the same way, as its three UTF-8 bytes \342\200\256.
    for (const std::string name : {"\x1b[31mred", "tab\tbed", "del\x7f", "rlo\u202Etxt.exe"}) {
        makeFile(m_dir / ("new/" + name), "1");
    }
    // A blank and a letter outside ASCII are no reason to quote: this name has to come out bare.
    makeFile(m_dir / "new/ü b", "1");
    makeDir(m_dir / "old");
    ProgramRun piped = Report(m_dir / "new", m_dir / "old");
    // The order follows the raw bytes and not the quoted form: ESC, "d", "r", "t", and then the
    // first byte of "ü".
    EXPECT_EQ(piped.out, Heading(m_dir / "new", m_dir / "old") +
                             "\n[変更]\n\n\n[追加]\n\n\"/\\033[31mred\"\n\"/del\\177\"\n"
                             "\"/rlo\\342\\200\\256txt.exe\"\n\"/tab\\tbed\"\n/ü b\n\n[削除]\n\n");
}

TEST_F(ReportCommandTest, QuitSignalEndsWithoutReport) {
    makeFile(m_dir / "new/a", "1");
    makeDir(m_dir / "old");
    // The expected status follows the shell's convention: 130 for SIGINT, which is 2, and 143 for
    // SIGTERM, which is 15. No partial report and no message may appear.
    for (int signal : {SIGINT, SIGTERM}) {
        ProgramLaunch launch{{"--report", m_dir / "new", m_dir / "old"}, m_dir / "config"};
        launch.pendingSignal = signal;
        ProgramRun outcome = RunProgram(launch);
        EXPECT_EQ(outcome.exitCode, 128 + signal) << signal;
        EXPECT_EQ(outcome.out, "") << signal;
        EXPECT_EQ(outcome.err, "") << signal;
    }
}

// Ctrl-C while the report goes into a pipe that its reader does not empty (a pager): the
// quit request, not a write failure.
TEST_F(ReportCommandTest, QuitSignalWhileTheReportIsWrittenIsAQuit) {
    // Forty names of over 200 bytes each make a list of about 8 KB, so the report is a long one to
    // write.
    for (int i = 0; i < 40; ++i) {
        makeFile(m_dir / ("new/" + std::to_string(i) + std::string(200, 'f')), "");
    }
    makeDir(m_dir / "old");
    ProgramLaunch launch{{"--report", m_dir / "new", m_dir / "old"}, m_dir / "config"};
    // 130 is 128 plus SIGINT. A failed write would end with status 2 instead.
    EXPECT_EQ(SignalWhileWriting(launch, SIGINT), 130);
}

// Ctrl-C while one pair of equal files far too long to read through in the test's time is
// compared, on one reader and on several: the compare ends between two reads.
TEST_F(ReportCommandTest, QuitSignalEndsTheCompareOfALongFile) {
    for (const char* side : {"new", "old"}) {
        // The files are 256 GiB long but sparse: the holes read as zeros, so the two are equal and
        // the compare finds no early difference to stop at.
        makeSparseFile(m_dir / (std::string(side) + "/big"), 256LL << 30);
    }
    for (const char* jobs : {"1", "4"}) {
        // The test has to follow the child's reading and signal it in the middle, so it starts the
        // program itself.
        pid_t child = ::fork();
        if (child == 0) {
            TakeQuitSignalsAsFromATerminal();
            ::setenv("DIRSIFT_CONFIG_DIR", (m_dir / "config").c_str(), 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            const std::string binary = ProgramPath();
            const std::string newRoot = m_dir / "new";
            const std::string oldRoot = m_dir / "old";
            ::execl(binary.c_str(), binary.c_str(), "--report", "--jobs", jobs, newRoot.c_str(),
                    oldRoot.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Once it is well into the files (its handler was installed before it read them).
        ASSERT_TRUE(WaitUntil([child] { return BytesRead(child) > (64LL << 20); }));
        // The count at the time of the signal; how far the child reads on is measured from here.
        const long long signalled = BytesRead(child);
        ::kill(child, SIGINT);
        int status = 0;
        bool reaped = false;
        long long read = signalled;
        // Its next check between two reads ends it, long before the end of 256 GiB.
        WaitUntil([&] {
            // Keeps the highest count seen, so that a lower reading taken later cannot hide how
            // far the child went.
            read = std::max(read, BytesRead(child));
            // With WNOHANG the call gives the child's id only once it has ended, and that call
            // also reaps it.
            reaped = ::waitpid(child, &status, WNOHANG) == child;
            // Waits for the end, or gives up once another GiB has been read, so a program that
            // ignores the signal fails the test early.
            return reaped || read - signalled > (1LL << 30);
        });
        // Only a child that is still unreaped may be killed and waited for; after reaping, its id
        // may belong to another process.
        if (!reaped) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        EXPECT_TRUE(reaped) << jobs << " readers: still comparing after Ctrl-C";
        EXPECT_LT(read - signalled, 1LL << 30) << jobs;
        // It must have exited by itself with 130. Death by the signal would not count as an exit,
        // even though a shell shows the same number for it.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << jobs << ": " << status;
    }
}

TEST_F(ReportCommandTest, AReportThatCannotBeWrittenIsAFailure) {
    makeFile(m_dir / "new/a", "1");
    makeDir(m_dir / "old");
    ProgramLaunch launch{{"--report", m_dir / "new", m_dir / "old"}, m_dir / "config"};
    // Every write there fails for lack of space. The trees differ, so status 1 would be the normal
    // result; the failed write has to turn it into 2.
    launch.stdoutPath = "/dev/full";
    ProgramRun outcome = RunProgram(launch);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find("cannot write the report"), std::string::npos) << outcome.err;
}

TEST_F(ReportCommandTest, NamesEachEntryItCannotReadOnStandardErrorAndExitsTwo) {
    const std::string newRoot = m_dir / "new";
    const std::string oldRoot = m_dir / "old";
    makeFile(newRoot + "/same.txt", "s");
    makeFile(oldRoot + "/same.txt", "s");
    // Not files, and so no trouble but a line each after it: a FIFO, a socket, a dangling
    // link, a link back up.
    ASSERT_EQ(::mkfifo((newRoot + "/fifo").c_str(), 0600), 0);
    // Binding makes the entry in the file system, and it stays there after the socket is closed.
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address holds only a short path and snprintf cuts off what does not fit, so the scratch
    // folder's path must leave room for "/socket".
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s/socket", oldRoot.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(sock);
    ASSERT_EQ(::symlink("nowhere", (newRoot + "/dangling").c_str()), 0);
    // Following this link would lead back into the same tree without end.
    ASSERT_EQ(::symlink(newRoot.c_str(), (newRoot + "/up").c_str()), 0);
    // Trouble: reads that fail, and a directory past the longest path.
    ASSERT_EQ(::symlink("/proc/self/mem", (newRoot + "/mem").c_str()), 0);
    // It can be opened, but reading from its start fails because nothing is mapped at address 0.
    // So the failure comes from the read and not from the open, and on both sides.
    ASSERT_EQ(::symlink("/proc/self/mem", (oldRoot + "/mem").c_str()), 0);
    TooDeepDirectory deep(newRoot);

    // Only the entries that failed are listed as unreadable. The FIFO, the socket and the links
    // appear on standard error alone.
    const std::string report =
        Heading(newRoot, oldRoot) + "\n[変更]\n\n\n[追加]\n\n\n[削除]\n\n\n[不可]\n\n" +
        deep.Relative() + "/\n/mem\n";
    // The failures come first, then the entries that were passed over. The substr takes the first
    // folder of the deep path without its slash, 250 bytes long, since the note about a folder on
    // one side names the topmost one.
    const std::string trouble =
        "dirsift: " + newRoot + deep.Relative() + "/: File name too long\ndirsift: " + oldRoot +
        "/mem: Input/output error\ndirsift: " + newRoot + "/mem: Input/output error\n" +
        "dirsift: " + newRoot + "/dangling: a dangling symbolic link\n" + "dirsift: " + newRoot +
        "/" + deep.Relative().substr(1, 250) + ": a folder that only the new folder has\n" +
        "dirsift: " + newRoot + "/fifo: a FIFO (not compared)\n" + "dirsift: " + oldRoot +
        "/socket: a socket (not compared)\n" + "dirsift: " + newRoot +
        "/up: a link to a folder above it (not entered)\n";
    // Several readers may finish in any order, yet the report and the messages must come out the
    // same as with one.
    for (const char* jobs : {"1", "4"}) {
        ProgramRun outcome =
            RunProgram({{"--report", "--jobs", jobs, newRoot, oldRoot}, m_dir / "config"});
        EXPECT_EQ(outcome.exitCode, 2) << jobs;
        EXPECT_EQ(outcome.out, report) << jobs;
        EXPECT_EQ(outcome.err, trouble) << jobs;
    }
}

// The trouble lines name entries too: on a terminal their controls are escaped.
TEST_F(ReportCommandTest, TroubleLinesOnATerminalShowNamesEscaped) {
    for (const char* side : {"/new", "/old"}) {
        makeDir(m_dir / side);
        // The name starts with the sequence that clears the screen, and the link makes its read
        // fail, so the name has to appear in a message.
        ASSERT_EQ(::symlink("/proc/self/mem", (m_dir.Path() + side + "/\x1b[2Jmem").c_str()), 0);
    }
    ProgramRun outcome = RunProgram({{"--report", m_dir / "new", m_dir / "old"},
                                     m_dir / "config",
                                     ProgramLaunch::Terminal::Stderr});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find("dirsift: " + (m_dir / "new") + "/\\033[2Jmem: Input/output error"),
              std::string::npos)
        << outcome.err;
    // Searches everything written to the terminal, so the raw sequence may not slip through in a
    // progress line either.
    EXPECT_EQ(outcome.err.find("\x1b[2J"), std::string::npos) << outcome.err;
}

TEST_F(ReportCommandTest, JobsTakesACountForTheReportAndTheWindowOnly) {
    makeFile(m_dir / "a", "a");
    // The allowed counts are 1 to 64, so 0 and 65 lie just outside. The other rows leave the count
    // out, add a letter to it, and give a good count to --diff, which takes none.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--report", "--jobs", "0", "x", "y"},
          {"--report", "--jobs", "65", "x", "y"},
          {"--report", "x", "y", "--jobs"},
          {"--jobs", "2x", "--report", "x", "y"},
          {"--jobs", "2", "--diff", m_dir / "a", m_dir / "a"}}) {
        ProgramRun outcome = RunProgram({args, m_dir / "config"});
        EXPECT_EQ(outcome.exitCode, 2) << args[2];
        // The message has to name the option; a complaint about the folders x and y, which do not
        // exist, would not do.
        EXPECT_NE(outcome.err.find("--jobs"), std::string::npos) << outcome.err;
    }
}

TEST_F(ReportCommandTest, HelpAndUnknownOptions) {
    ProgramRun help = RunProgram({{"--help"}, m_dir / "config"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--report NEW OLD"), std::string::npos);
    for (const char* option : {"--help", "--version"}) {
        ProgramLaunch full{{option}, m_dir / "config"};
        // Output that is only buffered seems to succeed until it is flushed, so the program has to
        // check the write before it reports success.
        full.stdoutPath = "/dev/full";
        ProgramRun unwritten = RunProgram(full);
        EXPECT_EQ(unwritten.exitCode, 2) << option << ": a text that did not arrive";
        EXPECT_NE(unwritten.err.find("cannot write"), std::string::npos) << unwritten.err;
    }
    // The unknown option stands before an otherwise complete command, which must not run in spite
    // of it.
    ProgramRun unknown = RunProgram({{"--bogus", "--report", "a", "b"}, m_dir / "config"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "dirsift: unknown option '--bogus'\nTry 'dirsift --help'.\n");
}

} // namespace
