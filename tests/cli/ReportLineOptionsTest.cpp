/*
 * Runs the program's folder report and diff -rq on the same two trees and expects the same set of
 * changed names from both. The fixture writes each pair of the table into the new and the old
 * tree. One helper runs the program, the other runs diff through a shell, and both cut their
 * output down to bare file names, which the test compares for each option list.
 */
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Pairs of files (new, old) that each option may or may not take for the same.
struct FilePair {
    // Also the file name in both trees. It must hold no space, because DiffChanged ends the name
    // at the first one.
    const char* name;
    std::string newBytes;
    std::string oldBytes;
};

std::string ManyLines(const std::string& middle) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += i == 1500 ? middle : "line " + std::to_string(i) + "\n";
    }
    return text;
}

const std::vector<FilePair>& Pairs() {
    // Texts with a NUL byte pass their length, since a plain literal would end at the NUL:
    // std::string("a\0 b", 4) keeps all four bytes.
    static const std::vector<FilePair> pairs = {
        {"same", "x\n", "x\n"},
        {"space-inside", "a  b\n", "a b\n"},
        {"space-removed", "ab\n", "a b\n"},
        {"trailing-space", "a \n", "a\n"},
        {"tab-for-spaces", "\ta\n", "        a\n"},
        {"case", "Hello\n", "hello\n"},
        {"case-and-space", "A B\n", "a  b\n"},
        {"blank-added", "a\n\nb\n", "a\nb\n"},
        {"spaces-line-added", "a\n  \nb\n", "a\nb\n"},
        {"crlf", "a\r\nb\r\n", "a\nb\n"},
        {"crlf-and-case", "A\r\n", "a\n"},
        {"final-line-feed", "a", "a\n"},
        {"empty-against-blank", "", "\n"},
        {"real-change", "a\nc\n", "a\nb\n"},
        {"change-and-blank", "a\n\nc\n", "a\nb\n"},
        {"binary-space", std::string("a\0 b", 4), std::string("a\0b", 3)},
        {"binary-case", std::string("A\0", 2), std::string("a\0", 2)},
        {"long-space", ManyLines("line  1500\n"), ManyLines("line 1500\n")},
        {"long-change", ManyLines("line 1500!\n"), ManyLines("line 1500\n")},
    };
    return pairs;
}

// Each pair's files below NEW/d/ and OLD/d/, so that folders are walked too.
class ReportLineOptionsTest : public testing::Test {
protected:
    void SetUp() override {
        for (const FilePair& pair : Pairs()) {
            makeFile(m_dir / "new/d/" + pair.name, pair.newBytes);
            makeFile(m_dir / "old/d/" + pair.name, pair.oldBytes);
        }
    }

    // The names --report lists as changed under options.
    std::set<std::string> ReportChanged(const std::vector<std::string>& options) {
        std::vector<std::string> args = {"--report", "--name-status"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(m_dir / "new");
        args.push_back(m_dir / "old");
        const ProgramRun run = RunProgram({args, m_dir / "config"});
        EXPECT_EQ(run.err, "");
        std::set<std::string> changed;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.rfind("M\td/", 0), 0u) << line;
            // Drops the four characters M, tab, d and slash: "M\td/case" gives "case".
            changed.insert(line.substr(4));
        }
        // The exit code has to agree with the list: 0 when it is empty, otherwise 1.
        EXPECT_EQ(run.exitCode, changed.empty() ? 0 : 1);
        return changed;
    }

    // The names GNU diff -rq says differ under the same options.
    std::set<std::string> DiffChanged(const std::vector<std::string>& options) {
        std::string command = "diff -rq";
        for (const std::string& option : options) {
            command += " " + option;
        }
        // diff takes the old tree first, the program the new one. The options above go in
        // unquoted, so each must be a plain word to the shell.
        command += " '" + (m_dir / "old") + "' '" + (m_dir / "new") + "'";
        std::set<std::string> changed;
        FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        char line[4096];
        const std::string prefix = "Files " + (m_dir / "old/d/");
        // EXPECT_NE does not leave the function, so a null pipe has to be kept from fgets here and
        // from pclose below.
        while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
            const std::string text(line);
            EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
            // The name runs from the prefix to the next space: "Files OLD/d/case and NEW/d/case
            // differ" gives "case".
            changed.insert(text.substr(prefix.size(), text.find(' ', prefix.size()) - prefix.size()));
        }
        if (pipe != nullptr) {
            ::pclose(pipe);
        }
        return changed;
    }

    TempDir m_dir;
};

// The folder verdict is the one diff gives, file by file, under each option and some of
// their combinations, in their short and long forms.
TEST_F(ReportLineOptionsTest, ListsAsChangedWhatDiffSaysDiffersUnderTheSameOptions) {
    const std::vector<std::vector<std::string>> optionSets = {
        {},
        {"-w"},
        {"-b"},
        {"-i"},
        {"-B"},
        {"-w", "-B"},
        {"-b", "-i"},
        {"-i", "--strip-trailing-cr"},
        {"--ignore-all-space", "--ignore-case"},
        {"--ignore-space-change", "--ignore-blank-lines"},
    };
    for (const std::vector<std::string>& options : optionSets) {
        std::string shown;
        for (const std::string& option : options) {
            shown += option + " ";
        }
        EXPECT_EQ(ReportChanged(options), DiffChanged(options)) << shown;
    }
    // Not all alike: the options do take pairs out.
    EXPECT_EQ(ReportChanged({"-w"}).count("space-inside"), 0u);
    // Without options the pair is listed, so its absence above is the work of -w.
    EXPECT_EQ(ReportChanged({}).count("space-inside"), 1u);
}

} // namespace
