#include "linediff/LineOptions.h"
#include "linediff/internal/LineDiffStages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace linediff;

namespace {

struct Flags {
    const char* diffFlags;
    LineOptions options;
};

constexpr LineOptions kW{.ignoreAllSpace = true};
constexpr LineOptions kB{.ignoreSpaceChange = true};
constexpr LineOptions kI{.ignoreCase = true};
constexpr LineOptions kBlank{.ignoreBlankLines = true};

// The flags whose counts do not depend on which of several shortest paths is taken.
const Flags kLineFlags[] = {
    {"", {}},
    {"-w", kW},
    {"-b", kB},
    {"-i", kI},
    {"-w -i", {.ignoreAllSpace = true, .ignoreCase = true}},
    {"-b -i", {.ignoreSpaceChange = true, .ignoreCase = true}},
    {"-w -b", {.ignoreAllSpace = true, .ignoreSpaceChange = true}},
};

// Lines that differ in blanks, case and line ends, and blank lines of several kinds.
const char* const kLines[] = {
    "alpha beta", "alpha  beta", "alpha beta ", " alpha beta",  "Alpha Beta", "alpha\tbeta",
    "alphabeta",  "ALPHA BETA",  "gamma",       "Gamma",        "gamma\t",    "",
    "",           " ",           "\t",          "  \t ",        "delta",      "delta  x",
    "Delta X",    "deltax",      "\v",          "alpha beta\r", "\f",
};

const char* LineEnd(std::mt19937& random) {
    return random() % 4 == 0 ? "\r\n" : "\n";
}

// Few kinds of line, so that many lines have several partners.
std::string RepetitiveFile(std::mt19937& random, size_t count) {
    std::uniform_int_distribution<size_t> pick(0, std::size(kLines) - 1);
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        bytes += kLines[pick(random)];
        bytes += LineEnd(random);
    }
    return bytes;
}

// A text's lines, each kept, dropped, changed in blanks or case, or given a blank line
// or a new line beside it.
std::string EditedFile(std::mt19937& random, size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        std::string line = "line " + std::to_string(i) + " of the text";
        switch (random() % 10) {
        case 0:
            continue;
        case 1:
            line = "LINE " + std::to_string(i) + " Of The Text";
            break;
        case 2:
            line = "\tline " + std::to_string(i) + "  of the  text \t";
            break;
        case 3:
            bytes += kLines[11 + random() % 5];
            bytes += LineEnd(random);
            break;
        case 4:
            bytes += "inserted " + std::to_string(random() % 4) + LineEnd(random);
            break;
        }
        bytes += line;
        bytes += LineEnd(random);
    }
    return bytes;
}

// The changed lines GNU diff counts: the lines it prints behind "< " and "> ".
int GnuCount(const std::string& flags, const std::string& newFile, const std::string& oldFile) {
    const std::string command = "LC_ALL=C diff --minimal --strip-trailing-cr " + flags + " '" +
                                oldFile + "' '" + newFile + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    int count = 0;
    bool lineStart = true;
    int first = 0;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (lineStart) {
            first = c;
        }
        if (lineStart && !(first == '<' || first == '>')) {
            first = 0;
        }
        if (lineStart && first != 0) {
            ++count;
        }
        lineStart = c == '\n';
    }
    ::pclose(pipe);
    return count;
}

size_t EngineCount(const std::string& newFile, const std::string& oldFile,
                   const LineOptions& options) {
    LineDiffStages diff;
    EXPECT_TRUE(diff.LoadFiles(newFile, oldFile));
    diff.SetOptions(options);
    diff.Compute();
    return CountedChanges(diff.Runs());
}

bool HaveGnuDiff() {
    return std::system("diff --version > /dev/null 2>&1") == 0;
}

// Under -w, -b and -i the engine's counts equal GNU diff's with the same flags.
TEST(LineOptionsTest, CountsEqualGnuDiffMinimal) {
    if (!HaveGnuDiff()) {
        GTEST_SKIP() << "no diff here";
    }
    TempDir dir;
    const std::string newFile = dir / "new";
    const std::string oldFile = dir / "old";
    std::mt19937 random(19);
    for (int pair = 0; pair < 80; ++pair) {
        const size_t lines = 5 + random() % (pair % 4 == 0 ? 400 : 40);
        const bool repetitive = pair % 2 == 0;
        makeFile(newFile, repetitive ? RepetitiveFile(random, lines) : EditedFile(random, lines));
        makeFile(oldFile, repetitive ? RepetitiveFile(random, lines) : EditedFile(random, lines));
        for (const Flags& flags : kLineFlags) {
            EXPECT_EQ(EngineCount(newFile, oldFile, flags.options),
                      GnuCount(flags.diffFlags, newFile, oldFile))
                << "pair " << pair << " with '" << flags.diffFlags << "'";
        }
    }
}

// -B leaves out each block of changes whose lines are all blank, blank as the other
// options compare lines; a block with one other line counts whole. Pairs with one
// shortest path, so that GNU diff's blocks are the engine's.
TEST(LineOptionsTest, BlankBlocksAreLeftOutAsGnuDiffLeavesThemOut) {
    if (!HaveGnuDiff()) {
        GTEST_SKIP() << "no diff here";
    }
    struct Case {
        const char* newText;
        const char* oldText;
        Flags flags;
        size_t expected;
    };
    const Case cases[] = {
        {"a\n\nb\n", "a\nb\n", {"-B", kBlank}, 0},
        {"a\n\r\n\nb\n\n", "a\nb\n", {"-B", kBlank}, 0},
        {"a\n \nb\n", "a\nb\n", {"-B", kBlank}, 1},
        {"a\n \t\nb\n",
         "a\nb\n",
         {"-b -B", {.ignoreSpaceChange = true, .ignoreBlankLines = true}},
         0},
        {"a\n \nb\n",
         "a\n\t\nb\n",
         {"-w -B", {.ignoreAllSpace = true, .ignoreBlankLines = true}},
         0},
        {"a\n\nx\nb\n", "a\nb\n", {"-B", kBlank}, 2},
        {"a\n\nb\nc\n", "a\nb\nC\n", {"-i -B", {.ignoreCase = true, .ignoreBlankLines = true}}, 0},
        {"\n\n", "", {"-B", kBlank}, 0},
    };
    TempDir dir;
    const std::string newFile = dir / "new";
    const std::string oldFile = dir / "old";
    for (const Case& c : cases) {
        makeFile(newFile, c.newText);
        makeFile(oldFile, c.oldText);
        const std::string where = std::string(c.flags.diffFlags) + " on " + c.newText;
        EXPECT_EQ(EngineCount(newFile, oldFile, c.flags.options), c.expected) << where;
        EXPECT_EQ(GnuCount(c.flags.diffFlags, newFile, oldFile), int(c.expected)) << where;
    }
}

// The rewritten lines, sixteen bytes at a time where the machine can, against the plain
// rule byte by byte: lines of every length around the piece size, white space of every
// kind, capitals, bytes above 0x7F, and lines that end where the buffer ends.
TEST(LineOptionsTest, LinesWithoutWhiteSpaceAreExactlyTheOtherBytes) {
    std::mt19937 random(7);
    const std::string alphabet = std::string(" \t\n\v\f\r\x08\x0e\x1f!aAzZ@[`{\x80\xff") + '\0';
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> lines(1 + random() % 20);
        for (std::string& line : lines) {
            const size_t length = random() % 50;
            for (size_t i = 0; i < length; ++i) {
                line += alphabet[random() % alphabet.size()];
            }
        }
        LineList list;
        list.Assign(lines);
        for (bool fold : {false, true}) {
            LineForm form({.ignoreAllSpace = true, .ignoreCase = fold});
            for (uint32_t i = 0; i < list.Count(); ++i) {
                std::string expected;
                for (char c : lines[i]) {
                    if (c == ' ' || (c >= '\t' && c <= '\r')) {
                        continue;
                    }
                    expected += fold && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
                }
                ASSERT_EQ(form.Of(list, i), expected) << "round " << round << " line " << i;
            }
        }
    }
}

} // namespace
