/*
 * Checks what the folder report says about a third tree, the merge tree, given with --merge. The
 * fixture lays out new, old and merge files for each merge state, and the tests run the program on
 * them. JSON and CSV reports go through a Python script that turns them into sorted lines, so the
 * tests compare states and not the layout of the document. Other tests hold the text report
 * against a run without a merge tree, and check the errors for unreadable files and refused merge
 * folders.
 */
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Python's parsers read the documents back: "kind path merge" a line, sorted, the merge
// root first (JSON) or the header (CSV).
constexpr const char* kReadJson = R"(
import json, sys
doc = json.loads(open(sys.argv[1], 'rb').read().decode('utf-8', 'strict'))
print('root', doc['roots']['merge']['path'])
lines = []
for e in doc['entries']:
    if e['type'] != 'file':
        continue
    line = '%s %s %s' % (e['kind'], e['path'], e['merge'])
    if 'merge_reason' in e:
        line += ' (%s)' % e['merge_reason']
    lines.append(line)
print('\n'.join(sorted(lines)))
)";

// Takes kind, path and merge from columns 0, 1 and 3 and filters on type in column 4, so it
// depends on the column order that the test checks through the header line.
constexpr const char* kReadCsv = R"(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), strict=True))
print(','.join(rows[0]))
print('\n'.join(sorted('%s %s %s' % (r[0], r[1], r[3]) for r in rows[1:] if r[4] == 'file')))
)";

// Write-only for root as well: it opens for reading, and its read fails.
constexpr const char* kWriteOnly = "/sys/bus/cpu/uevent";

class ReportMergeTest : public testing::Test {
protected:
    // The expected state follows from which side the merge file equals: the old bytes give
    // untouched, the new bytes taken, other bytes both, and no file missing. Absence counts as
    // content too: /deleted-taken is gone from new and merge alike, so it is taken, not missing.
    // /same has equal new and old files and is expected in no list, though its merge file differs.
    ReportMergeTest() {
        Three("/untouched", "new", "old", "old");
        Three("/taken", "new", "old", "new");
        Three("/both", "new", "old", "mine");
        Three("/missing", "new", "old", nullptr);
        Three("/same", "s", "s", "edited, but the release did not change it");
        Three("/added-both", "new", nullptr, "mine");
        Three("/deleted-taken", nullptr, "old", nullptr);
        Three("/sub/deleted-untouched", nullptr, "old", "old");
    }

    // Writes one path into the three trees. A null pointer leaves the file out of that tree, which
    // is not the same as an empty file. The path must begin with a slash, as it is joined straight
    // to the side: "new" and "/taken" give "new/taken".
    void Three(const std::string& path, const char* newBytes, const char* oldBytes,
               const char* mergeBytes) {
        for (const auto& [side, bytes] :
             {std::pair{"new", newBytes}, {"old", oldBytes}, {"merge", mergeBytes}}) {
            if (bytes != nullptr) {
                makeFile(m_dir / (side + path), bytes);
            }
        }
    }

    // Puts the options between --report and the merge argument, with the new tree before the old.
    // An empty merge stands for the fixture's own merge folder.
    ProgramRun Report(std::vector<std::string> options, const std::string& merge = std::string()) {
        options.insert(options.begin(), "--report");
        options.push_back("--merge=" + (merge.empty() ? m_dir / "merge" : merge));
        options.push_back(m_dir / "new");
        options.push_back(m_dir / "old");
        return RunProgram({options, m_dir / "config"});
    }

    // Saves the document under the temporary folder, beside the trees and not in them, and returns
    // what the script prints. A document that Python cannot parse ends the script with an error,
    // which the exit code check reports along with the document.
    std::string ReadBack(const std::string& document, const char* script) {
        makeFile(m_dir / "report", document);
        ProgramRun read =
            RunProgram({.args = {"-c", script, m_dir / "report"}, .program = "/usr/bin/python3"});
        EXPECT_EQ(read.exitCode, 0) << read.err << document;
        return read.out;
    }

    TempDir m_dir;
};

TEST_F(ReportMergeTest, JsonAndCsvGiveEachEntrysMergeState) {
    // One list serves both formats, because both scripts print the same line form and sort whole
    // lines, so the kind orders them before the path.
    const std::string kStates = "added /added-both both\n"
                                "changed /both both\n"
                                "changed /missing missing\n"
                                "changed /taken taken\n"
                                "changed /untouched untouched\n"
                                "deleted /deleted-taken taken\n"
                                "deleted /sub/deleted-untouched untouched\n";
    const ProgramRun json = Report({"--format=json"});
    EXPECT_EQ(json.exitCode, 1) << json.err;
    EXPECT_EQ(json.err, "");
    EXPECT_EQ(ReadBack(json.out, kReadJson), "root " + (m_dir / "merge") + "\n" + kStates);
    const ProgramRun csv = Report({"--format=csv"});
    EXPECT_EQ(ReadBack(csv.out, kReadCsv), "kind,path,path_bytes,merge,type\n" + kStates);
}

// The text report and -z stay as they are without a merge tree.
TEST_F(ReportMergeTest, TheTextReportKeepsItsForm) {
    // The second element is a list holding the one option -z, the first an empty list.
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"-z"}}) {
        std::vector<std::string> twoWay = {"--report"};
        twoWay.insert(twoWay.end(), options.begin(), options.end());
        twoWay.push_back(m_dir / "new");
        twoWay.push_back(m_dir / "old");
        const ProgramRun plain = RunProgram({twoWay, m_dir / "config"});
        const ProgramRun merged = Report(options);
        EXPECT_EQ(merged.exitCode, plain.exitCode);
        EXPECT_EQ(merged.out, plain.out);
    }
}

// A merge file that cannot be read is told as the other trees' are, and the entry says
// why; a FIFO is no merge file; an entry the two trees could not settle has no state.
TEST_F(ReportMergeTest, UnreadableAndOddMergeFiles) {
    // The fixture's regular file has to go first, since symlink fails on a name that exists.
    ASSERT_EQ(::unlink((m_dir / "merge/both").c_str()), 0);
    ASSERT_EQ(::symlink(kWriteOnly, (m_dir / "merge/both").c_str()), 0);
    // The fixture left this path out of the merge tree, so the FIFO is all that stands there, and
    // the state stays missing.
    ASSERT_EQ(::mkfifo((m_dir / "merge/missing").c_str(), 0600), 0);
    // The byte 0xff is not valid UTF-8, so the JSON is expected to show U+FFFD in its place, the
    // bytes ef bf bd below. New and merge hold the same x and old has no such file, hence added
    // and taken.
    makeFile(m_dir / "new/\xff", "x");
    makeFile(m_dir / "merge/\xff", "x");
    // Reading this file from its start fails, so new and old cannot be compared. The entry's merge
    // value is then null in the JSON, which Python prints as None.
    ASSERT_EQ(::symlink("/proc/self/mem", (m_dir / "new/mem").c_str()), 0);
    ASSERT_EQ(::symlink("/proc/self/mem", (m_dir / "old/mem").c_str()), 0);
    const ProgramRun json = Report({"--format=json"});
    EXPECT_EQ(json.exitCode, 2);
    EXPECT_NE(json.err.find("dirsift: " + (m_dir / "merge/both") + ": "), std::string::npos)
        << json.err;
    const std::string entries = ReadBack(json.out, kReadJson);
    // Ends at the opening parenthesis, so a reason must be there but its wording is left free.
    EXPECT_NE(entries.find("changed /both unreadable ("), std::string::npos) << entries;
    EXPECT_NE(entries.find("changed /missing missing\n"), std::string::npos) << entries;
    EXPECT_NE(entries.find("added /\xef\xbf\xbd taken\n"), std::string::npos) << entries;
    EXPECT_NE(entries.find("unreadable /mem None\n"), std::string::npos) << entries;
}

TEST_F(ReportMergeTest, RefusesAMergeRootInsideTheComparedTrees) {
    // The fixture makes sub in the old and merge trees but not in new. Without this folder the
    // third case would fail as a missing folder, not as one inside a compared tree.
    makeDir(m_dir / "new/sub");
    const std::string inside =
        ": the merge folder is the new or the old folder or lies inside one of them\n";
    // A trailing slash on the merge argument does not show in the message: old/ is reported as
    // old.
    const struct {
        std::string merge;
        std::string message;
    } cases[] = {
        {m_dir / "new", "dirsift: " + (m_dir / "new") + inside},
        {m_dir / "old/", "dirsift: " + (m_dir / "old") + inside},
        {m_dir / "new/sub", "dirsift: " + (m_dir / "new/sub") + inside},
        {m_dir / "nothing",
         "dirsift: " + (m_dir / "nothing") + ": the merge folder: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun refused = Report({"--format=json"}, c.merge);
        EXPECT_EQ(refused.exitCode, 2) << c.merge;
        EXPECT_EQ(refused.out, "") << c.merge;
        EXPECT_EQ(refused.err, c.message) << c.merge;
    }
    // Here --merge takes its value as a separate argument, and with --diff the option itself is
    // refused.
    const ProgramRun elsewhere = RunProgram(
        {{"--diff", "--merge", m_dir / "merge", m_dir / "new/taken", m_dir / "old/taken"},
         m_dir / "config"});
    EXPECT_EQ(elsewhere.exitCode, 2);
    EXPECT_NE(elsewhere.err.find("--merge is only for --report"), std::string::npos)
        << elsewhere.err;
}

} // namespace
