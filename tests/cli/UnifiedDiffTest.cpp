#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Lines(int first, int last, const std::string& end = "\n") {
    std::string text;
    for (int i = first; i <= last; ++i) {
        text += "line " + std::to_string(i) + end;
    }
    return text;
}

struct Pair {
    const char* name;
    std::string oldBytes;
    std::string newBytes;
};

const std::vector<Pair>& Pairs() {
    static const std::vector<Pair> pairs = {
        {"both empty", "", ""},
        {"from empty", "", "a\nb\n"},
        {"to empty", "a\nb\n", ""},
        {"one line", "a\n", "b\n"},
        {"one line without line feed", "a", "b"},
        {"the old lacks the final line feed", "a\nb", "a\nb\n"},
        {"the new lacks the final line feed", "a\nb\n", "a\nb"},
        {"both lack it and differ", "a\nb", "a\nc"},
        {"only a line feed", "\n", ""},
        {"blank lines", "\n\n\n", "\n\n"},
        {"CR LF on both sides", "a\r\nb\r\nc\r\n", "a\r\nx\r\nc\r\n"},
        {"CR LF against LF", "a\r\nb\r\n", "a\nb\n"},
        {"mixed line ends", "a\r\nb\nc\r\nd", "a\nb\r\nc\r\nd\r\n"},
        {"a CR inside a line and a last CR", "a\rb\nc\r", "a\rc\nc\r"},
        {"only additions", "a\nb\n", "0\na\nx\nb\ny\n"},
        {"only deletions", "0\na\nx\nb\ny\n", "a\nb\n"},
        {"changes far apart", Lines(1, 30),
         Lines(1, 1) + "new 2\n" + Lines(3, 27) + "new 28\n" + Lines(29, 30)},
        {"changes near each other", Lines(1, 20),
         Lines(1, 4) + "new 5\n" + Lines(6, 10) + "new 11\n" + Lines(12, 20)},
        {"all lines CR LF, two changes", Lines(1, 40, "\r\n"),
         Lines(1, 9, "\r\n") + Lines(11, 35, "\r\n") + "added\r\n" + Lines(36, 40, "\r\n")},
    };
    return pairs;
}

class UnifiedDiffTest : public testing::Test {
protected:
    ProgramRun Diff(const Pair& pair, std::vector<std::string> options) {
        makeFile(m_dir / "old", pair.oldBytes);
        makeFile(m_dir / "new", pair.newBytes);
        options.insert(options.begin(), "--diff");
        options.push_back(m_dir / "new");
        options.push_back(m_dir / "old");
        return RunProgram({options, m_dir / "config"});
    }

    // The output of diff -u on the pair, from its first hunk on.
    std::string Hunks(const std::string& text) {
        const size_t first = text.find("@@ -");
        return first == std::string::npos ? text : text.substr(text.rfind('\n', first) + 1);
    }

    TempDir m_dir;
};

// patch (from Debian's package) makes the new file of the old one, byte for byte, from
// every context width; equal files give no output and exit 0.
TEST_F(UnifiedDiffTest, PatchTurnsTheOldFileIntoTheNewOne) {
    for (const char* context : {"--unified", "--unified=0", "--unified=1", "-u"}) {
        for (const Pair& pair : Pairs()) {
            SCOPED_TRACE(std::string(pair.name) + ", " + context);
            const ProgramRun diff = Diff(pair, {context});
            ASSERT_EQ(diff.exitCode, pair.oldBytes == pair.newBytes ? 0 : 1) << diff.err;
            if (diff.exitCode == 0) {
                EXPECT_EQ(diff.out, "");
                continue;
            }
            EXPECT_EQ(diff.out.rfind("--- " + (m_dir / "old") + "\t", 0), 0u) << diff.out;
            makeFile(m_dir / "patch", diff.out);
            makeFile(m_dir / "patched", "");
            const ProgramRun patch =
                RunProgram({.args = {"--quiet", "--force", "--output=" + (m_dir / "patched"),
                                     m_dir / "old", m_dir / "patch"},
                            .program = "/usr/bin/patch"});
            EXPECT_EQ(patch.exitCode, 0) << patch.out << patch.err << diff.out;
            EXPECT_EQ(readFile(m_dir / "patched"), pair.newBytes) << diff.out;
        }
    }
}

// Where the shortest path is unambiguous, the hunks are those of diff -u itself: the
// ranges, the context, the order of old and new lines, the notes on final line feeds.
TEST_F(UnifiedDiffTest, HunksAreThoseOfDiff) {
    for (const char* context : {"--unified=3", "--unified=0", "--unified=1"}) {
        for (const Pair& pair : Pairs()) {
            SCOPED_TRACE(std::string(pair.name) + ", " + context);
            const ProgramRun ours = Diff(pair, {context});
            const ProgramRun theirs =
                RunProgram({.args = {std::string("-U") + (std::string(context).substr(10)),
                                     m_dir / "old", m_dir / "new"},
                            .program = "/usr/bin/diff"});
            EXPECT_EQ(Hunks(ours.out), Hunks(theirs.out));
        }
    }
}

// The added and deleted lines of a unified difference's hunks.
std::pair<int, int> ChangeCounts(const std::string& hunks) {
    std::pair<int, int> counts;
    for (size_t line = 0; line < hunks.size(); line = hunks.find('\n', line) + 1) {
        counts.first += hunks[line] == '+';
        counts.second += hunks[line] == '-';
    }
    return counts;
}

// Lines from a few texts (one differing from another in case alone), each ended by LF or CR LF at random, the last one now and then
// without a line feed: a line that differs only in its end is a changed line, and the
// pairing must still be a shortest one for the lines as read, as diff --minimal finds it.
TEST_F(UnifiedDiffTest, AsFewChangedLinesAsDiffMinimalWithLineEndsCounted) {
    unsigned state = 7;
    const auto next = [&state](unsigned below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    const auto file = [&next]() {
        std::string bytes;
        for (unsigned n = next(12); n > 0; --n) {
            bytes += std::string(1, "aAb"[next(3)]) + (next(3) == 0 ? "\r\n" : "\n");
        }
        if (!bytes.empty() && next(3) == 0) {
            bytes.pop_back();
        }
        return bytes + (next(4) == 0 ? "}" : "");
    };
    for (int round = 0; round < 60; ++round) {
        const Pair pair{"", file(), file()};
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"-u"}, {"-u", "--strip-trailing-cr"}, {"-u", "-i"}}) {
            std::vector<std::string> args = options;
            args.insert(args.begin() + 1, "--minimal");
            args.push_back(m_dir / "old");
            args.push_back(m_dir / "new");
            const ProgramRun ours = Diff(pair, options);
            const ProgramRun theirs = RunProgram({.args = args, .program = "/usr/bin/diff"});
            EXPECT_EQ(ChangeCounts(Hunks(ours.out)), ChangeCounts(Hunks(theirs.out)))
                << options.back() << "\n" << ours.out << theirs.out;
        }
    }
}

TEST_F(UnifiedDiffTest, NamesThatNeedItAreQuotedAsDiffQuotesThem) {
    makeFile(m_dir / "a\tb \"c\"", "1\n");
    makeFile(m_dir / "plain name", "2\n");
    const ProgramRun diff = RunProgram(
        {{"--diff", "-u", m_dir / "a\tb \"c\"", m_dir / "plain name"}, m_dir / "config"});
    EXPECT_EQ(diff.out.substr(0, diff.out.find('\t')), "--- " + (m_dir / "plain name"));
    EXPECT_NE(diff.out.find("\n+++ \"" + (m_dir / "a\\tb \\\"c\\\"") + "\"\t"), std::string::npos)
        << diff.out;
    // patch would take "o/a " for its sibling "o/a".
    makeFile(m_dir / "o/a ", "3\n");
    const ProgramRun spaced =
        RunProgram({{"--diff", "-u", m_dir / "plain name", m_dir / "o/a "}, m_dir / "config"});
    EXPECT_EQ(spaced.out.substr(0, spaced.out.find('\t')), "--- \"" + (m_dir / "o/a ") + "\"");
}

// Colours as git shows them: names bold, hunk headers cyan, old lines red and new ones
// green, the words that differ in a pair of lines reversed. On a terminal by default,
// never with NO_COLOR unless asked for, always when asked for.
TEST_F(UnifiedDiffTest, ColoursAsGitShowsThem) {
    const Pair pair{"", "keep\nthe old word\n", "keep\nthe new word\n"};
    const std::string hunk = "\x1b[36m@@ -1,2 +1,2 @@\x1b[m\n keep\n"
                             "\x1b[31m-the \x1b[7mold\x1b[27m word\x1b[m\n"
                             "\x1b[32m+the \x1b[7mnew\x1b[27m word\x1b[m\n";
    const ProgramRun always = Diff(pair, {"-u", "--color=always"});
    EXPECT_EQ(always.out.rfind("\x1b[1m--- ", 0), 0u);
    EXPECT_EQ(Hunks(always.out), hunk);
    EXPECT_EQ(Hunks(Diff(pair, {"-u", "--color"}).out), hunk);
    EXPECT_EQ(Hunks(Diff(pair, {"-u"}).out),
              "@@ -1,2 +1,2 @@\n keep\n-the old word\n+the new word\n");

    const auto onTerminal = [&](const std::vector<std::string>& options) {
        std::vector<std::string> args = {"--diff"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(m_dir / "new");
        args.push_back(m_dir / "old");
        return RunProgram({args, m_dir / "config", ProgramLaunch::Terminal::Stdout}).out;
    };
    EXPECT_EQ(Hunks(onTerminal({"-u"})), hunk);
    EXPECT_EQ(onTerminal({"-u", "--color=never"}).find('\x1b'), std::string::npos);
    ::setenv("NO_COLOR", "1", 1);
    EXPECT_EQ(onTerminal({"-u"}).find('\x1b'), std::string::npos);
    EXPECT_EQ(onTerminal({}).find('\x1b'), std::string::npos);
    EXPECT_EQ(Hunks(onTerminal({"-u", "--color=always"})), hunk);
    ::unsetenv("NO_COLOR");
}

// The viewer's form in its colours into a pipe when asked for, the changed words marked
// as the viewer marks them.
TEST_F(UnifiedDiffTest, TheViewersFormColoursItsWordsToo) {
    const Pair pair{"", "the old word\n", "the new word\n"};
    EXPECT_EQ(Diff(pair, {"--color=always"}).out,
              "\x1b[30;103m     1 >>>>> | the \x1b[30;48;5;214mnew\x1b[30;103m word\x1b[0m\n"
              "\x1b[30;101m <<<<<     1 | the \x1b[97;48;5;160mold\x1b[30;101m word\x1b[0m\n");
    EXPECT_EQ(Diff(pair, {}).out, "     1 >>>>> | the new word\n <<<<<     1 | the old word\n");
}

TEST_F(UnifiedDiffTest, BriefTellsByTheStatusAlone) {
    for (const Pair& pair : {Pairs()[3], Pairs()[11], Pairs()[0]}) {
        SCOPED_TRACE(pair.name);
        const int wanted = pair.oldBytes == pair.newBytes ? 0 : 1;
        const ProgramRun unified = Diff(pair, {"-u", "-q"});
        EXPECT_EQ(unified.exitCode, wanted);
        EXPECT_EQ(unified.out, "");
        EXPECT_EQ(Diff(pair, {"--brief"}).out, "");
    }
    // Files that differ in their line ends alone: the viewer's form notes it on standard
    // error, and brief says nothing there either.
    const ProgramRun lineEnds = Diff(Pairs()[11], {"-q"});
    EXPECT_EQ(lineEnds.exitCode, 1);
    EXPECT_EQ(lineEnds.err, "");
    EXPECT_NE(Diff(Pairs()[11], {}).err, "");
}

TEST_F(UnifiedDiffTest, OptionsOfTheUnifiedForm) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"--report", "--label=x"}, "--label is only for --diff and --merge3"},
        {{"--diff", "-N"}, "--new-file is only for --report"},
        {{"--report", "-N"}, "-N is only for --report -u"},
        {{"--report", "-u", "-z"},
         "--report -u is a text of its own: no -q, -z, --name-status or --format"},
        {{"--diff", "--label=n", "--label=o", "--label=x"},
         "--label is given at most twice with --diff, for NEWFILE then OLDFILE"},
        {{"--diff", "--unified=x"}, "--unified needs a count of lines from 0"},
        {{"--diff", "--unified=-1"}, "--unified needs a count of lines from 0"},
        {{"--diff", "--color=sometimes"}, "--color is auto, always or never"},
        {{"--report", "--color"}, "--color is only for --diff"},
    };
    for (const auto& [options, error] : refused) {
        std::vector<std::string> args = options;
        args.push_back(m_dir / "a");
        args.push_back(m_dir / "b");
        const ProgramRun run = RunProgram({args, m_dir / "config"});
        EXPECT_EQ(run.exitCode, 2) << options.back();
        EXPECT_EQ(run.err, "dirsift: " + error + "\nTry 'dirsift --help'.\n");
    }
    const Pair pair{"", Lines(1, 10), Lines(1, 4) + "x\n" + Lines(6, 10)};
    // GNU's forms of the count.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-u1"}, {"-U1"}, {"-U", "1"}, {"--unified=1"}}) {
        EXPECT_EQ(Hunks(Diff(pair, options).out),
                  "@@ -4,3 +4,3 @@\n line 4\n-line 5\n+x\n line 6\n")
            << options[0];
    }
    // The comparison options of --diff hold for the unified form too.
    const ProgramRun stripped = Diff(Pairs()[11], {"-u", "--strip-trailing-cr"});
    EXPECT_EQ(stripped.exitCode, 0);
    EXPECT_EQ(stripped.out, "");
    // The lines then show without their CR, as diff shows them.
    const ProgramRun crLf = Diff(Pairs()[10], {"-u", "--strip-trailing-cr"});
    EXPECT_EQ(Hunks(crLf.out), "@@ -1,3 +1,3 @@\n a\n-b\n+x\n c\n");
    const Pair blank{"", "a\nb\n", "a\n\nb\n"};
    EXPECT_EQ(Diff(blank, {"-u", "-B"}).out, "");
    EXPECT_EQ(Diff(blank, {"-u", "-B"}).exitCode, 0);
    // A blank line added beside a change shows with it, and the hunk still patches; one
    // far from every change has no hunk.
    const Pair near{"", Lines(1, 20),
                    Lines(1, 4) + "\n" + Lines(5, 6) + "new 7\n" + Lines(8, 16) + "\n" +
                        Lines(17, 20)};
    EXPECT_EQ(Hunks(Diff(near, {"-u1", "-B"}).out),
              "@@ -4,5 +4,6 @@\n line 4\n+\n line 5\n line 6\n-line 7\n+new 7\n line 8\n");
    EXPECT_EQ(Hunks(Diff({"", "a\nb\n", "A\nb\n"}, {"-u", "-i"}).out), "");
    EXPECT_EQ(Hunks(Diff({"", "a\nb\n", "A\nc\n"}, {"-u0", "-i"}).out), "@@ -2 +2 @@\n-b\n+c\n");
}

// What git and scripts hand over: standard input, a shell's <(command) (a FIFO behind
// /dev/fd/N), each read once; --label names them in the headers.
TEST_F(UnifiedDiffTest, ReadsStandardInputAndFifosOnceAndShowsTheLabels) {
    makeFile(m_dir / "old", "a\nb\n");
    const std::string program = ProgramPath();
    const ProgramRun piped = RunProgram(
        {.args = {"-c", "printf 'a\\nc\\n' | \"$0\" --diff -u --label=N --label=O - \"$1\"",
                  program, m_dir / "old"},
         .program = "/bin/bash"});
    EXPECT_EQ(piped.exitCode, 1) << piped.err;
    EXPECT_EQ(piped.out, "--- O\n+++ N\n@@ -1,2 +1,2 @@\n a\n-b\n+c\n");
    const ProgramRun substituted = RunProgram(
        {.args = {"-c", "\"$0\" --diff -u <(printf 'a\\nc\\n') <(cat \"$1\")", program,
                  m_dir / "old"},
         .program = "/bin/bash"});
    EXPECT_EQ(substituted.exitCode, 1) << substituted.err;
    EXPECT_EQ(Hunks(substituted.out), "@@ -1,2 +1,2 @@\n a\n-b\n+c\n");
    EXPECT_EQ(substituted.out.rfind("--- /dev/fd/", 0), 0u) << substituted.out;
    // The viewer's form too, and a FIFO that is equal gives nothing.
    const ProgramRun same = RunProgram(
        {.args = {"-c", "\"$0\" --diff <(cat \"$1\") \"$1\"", program, m_dir / "old"},
         .program = "/bin/bash"});
    EXPECT_EQ(same.exitCode, 0) << same.err;
}

// TERM=dumb is a terminal without colours: auto gives none, always still does.
TEST_F(UnifiedDiffTest, ADumbTerminalGetsNoColourUnlessAskedFor) {
    makeFile(m_dir / "old", "a\n");
    makeFile(m_dir / "new", "b\n");
    for (const auto& [term, option, coloured] :
         {std::tuple{"xterm", "--color=auto", true}, std::tuple{"dumb", "--color=auto", false},
          std::tuple{"dumb", "--color=always", true}}) {
        const ProgramRun run = RunProgram({.args = {"--diff", "-u", option, m_dir / "new", m_dir / "old"},
                                           .terminal = ProgramLaunch::Terminal::Stdout,
                                           .environment = {{"TERM", term}},
                                           .unset = {"NO_COLOR"}});
        EXPECT_EQ(run.out.find('\x1b') != std::string::npos, coloured) << term << option;
    }
}

} // namespace
