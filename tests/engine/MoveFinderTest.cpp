/*
 * Checks how a run pairs deleted files with added ones as moves, and the line counts behind that
 * pairing. The fixture writes small old and new trees, runs a whole comparison with move finding
 * on, and looks at the moved, added and deleted lists together, since a paired file has to leave
 * the other two. The later tests leave the file system out: they compare the common line count
 * with a plain table version, and the index of shared lines with a check of each file against each
 * probe. Their random input comes from fixed seeds, so a failing round can be repeated.
 */
#include "engine/LineSimilarity.h"
#include "engine/RunHost.h"
#include "engine/SharedLinesIndex.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <random>

using namespace engine;

namespace {

using Paths = std::vector<std::string>;

// Lines "line 1" to "line N", each ended by a line feed, with the lines of edits put in
// place of the numbered lines.
std::string Numbered(int count, const std::vector<std::pair<int, std::string>>& edits = {}) {
    std::string text;
    // Numbers start at 1, so an edit outside 1 to count has no effect, and the first of two edits
    // for one line wins. Numbered(20, {{3, "x"}, {9, "y"}}) keeps 18 of its 20 lines, hence the 90
    // expected wherever it is paired with kText.
    for (int i = 1; i <= count; ++i) {
        const auto edit =
            std::find_if(edits.begin(), edits.end(), [i](const auto& e) { return e.first == i; });
        text += edit != edits.end() ? edit->second : "line " + std::to_string(i);
        text += '\n';
    }
    return text;
}

// Each entry is a path and the file's bytes. Paths begin with a slash because they are appended
// directly to "old" or "new".
struct Tree {
    std::vector<std::pair<std::string, std::string>> oldFiles;
    std::vector<std::pair<std::string, std::string>> newFiles;
};

struct MoveCase {
    const char* name;
    Tree tree;
    // The number in each expected pair is its similarity in percent; 100 stands for equal bytes.
    // The lists are compared as vectors, so their order counts too.
    std::vector<MovedFile> moved;
    Paths added;
    Paths deleted;
};

// The TEST_F tests share this fixture with the parameterized one. They have no parameter, so
// neither they nor Run may call GetParam.
class MoveFinderTest : public testing::TestWithParam<MoveCase> {
protected:
    RunResult Run(const Tree& tree, unsigned similarity = 50) {
        // Both roots are made first, so that a side without files is still a folder. Files a test
        // has already put under m_dir stay and take part in the run.
        makeDir(m_dir / "new");
        makeDir(m_dir / "old");
        for (const auto& [path, bytes] : tree.oldFiles) {
            makeFile(m_dir / ("old" + path), bytes);
        }
        for (const auto& [path, bytes] : tree.newFiles) {
            makeFile(m_dir / ("new" + path), bytes);
        }
        RunRequest request{{m_dir / "new", m_dir / "old"}, {"*"}};
        request.findMoves = true;
        request.moveSimilarity = similarity;
        return RunComparison(request, m_host);
    }

    TempDir m_dir;
    RecordingHost m_host;
};

// Twenty lines make each replaced line cost 5 percent. This has to stand above kMoveCases, whose
// initializer copies it: within one file such objects are initialized in the order they are
// written.
const std::string kText = Numbered(20);

// The text cases work by share of lines: BelowTheShareNoPair keeps 1 line of 4, so 25 percent
// against the 50 Run asks for by default. In BinaryFilesOnlyWhenEqual, /a.bin and /b.bin have 2 of
// 3 lines in common, which would be enough for text, so only their being binary keeps them apart.
// Their strings are given a length because the leading zero byte would otherwise end them at once.
const MoveCase kMoveCases[] = {
    {"ExactMove",
     {{{"/src/util/strings.c", kText}}, {{"/lib/strings.c", kText}}},
     {{"/src/util/strings.c", "/lib/strings.c", 100}},
     {},
     {}},
    {"MoveWithAnEdit",
     {{{"/a.c", kText}}, {{"/b/c.c", Numbered(20, {{3, "x"}, {9, "y"}})}}},
     {{"/a.c", "/b/c.c", 90}},
     {},
     {}},
    // One deleted file, two added copies of it: one pair, the other copy stays added.
    {"CopyPairsOnce",
     {{{"/x/f.c", kText}}, {{"/y/f.c", kText}, {"/z/g.c", kText}}},
     {{"/x/f.c", "/y/f.c", 100}},
     {"/z/g.c"},
     {}},
    {"TheSameNameWinsOverANearerFolder",
     {{{"/d/f.c", kText}}, {{"/d/g.c", kText}, {"/p/q/r/f.c", kText}}},
     {{"/d/f.c", "/p/q/r/f.c", 100}},
     {"/d/g.c"},
     {}},
    {"TheNearerFolderWinsAmongTheSameName",
     {{{"/a/f.c", kText}}, {{"/x/y/z/f.c", kText}, {"/a/b/f.c", kText}}},
     {{"/a/f.c", "/a/b/f.c", 100}},
     {"/x/y/z/f.c"},
     {}},
    {"MoveIntoANewFolder",
     {{{"/f.c", kText}}, {{"/new/deeper/f.c", kText}}},
     {{"/f.c", "/new/deeper/f.c", 100}},
     {},
     {}},
    // Most similar first: the 95 % pair, not the 85 % one found first.
    {"MostSimilarFirst",
     {{{"/one.c", kText}},
      {{"/a.c", Numbered(20, {{1, "t"}, {2, "u"}, {3, "v"}})}, {"/b.c", Numbered(20, {{1, "a"}})}}},
     {{"/one.c", "/b.c", 95}},
     {"/a.c"},
     {}},
    {"BelowTheShareNoPair",
     {{{"/a.c", Numbered(4)}}, {{"/b.c", Numbered(4, {{1, "p"}, {2, "q"}, {3, "r"}})}}},
     {},
     {"/b.c"},
     {"/a.c"}},
    // Common lines in another order are not common in order.
    {"LinesInAnotherOrderAreNotCommon",
     {{{"/a.c", "1\n2\n3\n4\n"}}, {{"/b.c", "4\n3\n2\n1\n"}}},
     {},
     {"/b.c"},
     {"/a.c"}},
    // Binary files and empty files pair only when equal, and empty ones never.
    {"BinaryFilesOnlyWhenEqual",
     {{{"/a.bin", std::string("\0ab\ncd\nef\n", 10)},
       {"/e", ""},
       {"/c.bin", std::string("\0x", 2)}},
      {{"/b.bin", std::string("\0ab\ncd\nxx\n", 10)},
       {"/f", ""},
       {"/d.bin", std::string("\0x", 2)}}},
     {{"/c.bin", "/d.bin", 100}},
     {"/b.bin", "/f"},
     {"/a.bin", "/e"}},
    // Lines that differ in their end only are common lines; the bytes are not the same.
    {"LineEndsAloneAreBelowAHundred",
     {{{"/a.txt", "a\r\nb\r\n"}}, {{"/b.txt", "a\nb\n"}}},
     {{"/a.txt", "/b.txt", 99}},
     {},
     {}},
};

TEST_P(MoveFinderTest, PairsDeletedAndAddedFiles) {
    const MoveCase& c = GetParam();
    const RunResult result = Run(c.tree);
    EXPECT_TRUE(result.movesSought);
    EXPECT_EQ(result.moved, c.moved);
    EXPECT_EQ(result.added, c.added);
    EXPECT_EQ(result.deleted, c.deleted);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Trees, MoveFinderTest, testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveFinderTest, TheShareIsTheUsersChoice) {
    const Tree tree{{{"/a.c", kText}}, {{"/b.c", Numbered(20, {{3, "x"}, {9, "y"}})}}};
    // Two of twenty lines differ, which gives 90 percent, one short of the 91 asked for.
    EXPECT_TRUE(Run(tree, 91).moved.empty());
}

TEST_F(MoveFinderTest, AHundredPercentPairsOnlyTheSameBytes) {
    // The first pair differs in line ends alone and reaches 99, so at 100 just /c and /d, with
    // equal bytes, are left to pair.
    const Tree tree{{{"/a.txt", "a\r\nb\r\n"}, {"/c", "c"}}, {{"/b.txt", "a\nb\n"}, {"/d", "c"}}};
    EXPECT_EQ(Run(tree, 100).moved, std::vector<MovedFile>({{"/c", "/d", 100}}));
}

// A file matched by two patterns stands twice among the added files: it leaves both.
TEST_F(MoveFinderTest, AFileListedTwiceLeavesEveryPlace) {
    makeFile(m_dir / "old/f.c", kText);
    makeFile(m_dir / "new/g.c", kText);
    // Both patterns match both files, so /f.c is listed twice as deleted and /g.c twice as added.
    // One pair has to come out, and no second listing may stay behind.
    RunRequest request{{m_dir / "new", m_dir / "old"}, {"*", "*.c"}};
    request.findMoves = true;
    const RunResult result = RunComparison(request, m_host);
    EXPECT_EQ(result.moved, std::vector<MovedFile>({{"/f.c", "/g.c", 100}}));
    EXPECT_TRUE(result.added.empty() && result.deleted.empty());
}

// A file that opens but whose bytes cannot be read (nor its size told) is never paired.
TEST_F(MoveFinderTest, AFileThatCannotBeReadStaysWhereItWas) {
    makeFile(m_dir / "old/mem", kText);
    makeDir(m_dir / "new");
    // The link opens as a file, but a read at its start fails because nothing is mapped at address
    // 0.
    ASSERT_EQ(::symlink("/proc/self/mem", (m_dir / "new/mem2").c_str()), 0);
    // The empty tree adds no files; the run sees the ones made above.
    const RunResult result = Run({});
    EXPECT_TRUE(result.moved.empty());
    EXPECT_EQ(result.added, Paths({"/mem2"}));
    EXPECT_EQ(result.deleted, Paths({"/mem"}));
}

TEST_F(MoveFinderTest, WithoutTheRequestNothingIsPaired) {
    makeFile(m_dir / "old/f.c", kText);
    makeFile(m_dir / "new/g.c", kText);
    const RunResult result = RunComparison({{m_dir / "new", m_dir / "old"}, {"*"}}, m_host);
    EXPECT_FALSE(result.movesSought);
    EXPECT_TRUE(result.moved.empty());
    EXPECT_EQ(result.added, Paths({"/g.c"}));
}

TEST_F(MoveFinderTest, StopWhileFilesAreReadEndsWithoutPairs) {
    m_host.m_onStatus = [this](const Progress& progress) {
        // Set anew at each report, so the stop is asked for only once the move pass has begun,
        // after the earlier passes have filled their lists.
        m_host.m_abort = progress.pass == RunPass::Moved;
        return true;
    };
    const RunResult result = Run({{{"/f.c", kText}}, {{"/g.c", kText}}});
    EXPECT_EQ(result.outcome, RunOutcome::Stopped);
    EXPECT_TRUE(result.moved.empty());
    // The stop takes hold after the first file's report: /g.c is never announced.
    EXPECT_EQ(m_host.m_statuses.back(), (Progress{RunPass::Moved, "/f.c"}));
}

// With a merge root, a moved file's merge state is read at the old path, where the
// user's copy still is; only a copy absent there is looked for at the new path.
TEST_F(MoveFinderTest, AMovedFilesMergeStateIsThatOfTheUsersCopy) {
    // At 90 percent the files still pair, yet their bytes differ, so a merge copy can equal the
    // old file or the new one but not both.
    const std::string edited = Numbered(20, {{3, "x"}, {9, "y"}});
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> mergeFiles;
        MergeState state;
    } cases[] = {
        {"the old file at the old path", {{"/a.c", kText}}, MergeState::Untouched},
        {"a local edit at the old path", {{"/a.c", kText + "mine\n"}}, MergeState::Both},
        {"the new file at the new path", {{"/b/c.c", edited}}, MergeState::Taken},
        {"another file at the new path", {{"/b/c.c", "other\n"}}, MergeState::Both},
        {"no copy at all", {}, MergeState::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so that no merge file of an earlier case is found.
        TempDir dir;
        makeFile(dir / "old/a.c", kText);
        makeFile(dir / "new/b/c.c", edited);
        makeDir(dir / "merge");
        for (const auto& [path, bytes] : c.mergeFiles) {
            makeFile(dir / ("merge" + path), bytes);
        }
        RunRequest request{{dir / "new", dir / "old", dir / "merge"}, {"*"}};
        request.findMoves = true;
        const RunResult result = RunComparison(request, m_host);
        // The next line reads the first pair, so the test must end here if there is none.
        ASSERT_EQ(result.moved.size(), 1u);
        EXPECT_EQ(result.moved[0].merge.state, c.state);
        EXPECT_TRUE(result.added.empty() && result.deleted.empty());
        EXPECT_TRUE(result.MergeFacts(ResultKind::Added).empty() &&
                    result.MergeFacts(ResultKind::Deleted).empty())
            << "the facts leave with their entries";
    }
}

// The longest common subsequence by a plain table, to check the bit-parallel count on
// sequences across several words, with few distinct lines so that matches abound.
uint32_t TableLcs(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    // row[j] holds the longest common subsequence of the part of a read so far and the first j
    // entries of b. Column 0 stays 0, which also makes the result 0 when b is empty.
    std::vector<uint32_t> row(b.size() + 1, 0);
    for (const uint64_t x : a) {
        uint32_t diagonal = 0;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Keeps the previous row's value before it is overwritten; the next column needs it as
            // its diagonal. For a = 1 2 and b = 2 1 the row goes from 0 0 1 to 0 1 1, so the
            // result is 1.
            const uint32_t above = row[j];
            row[j] = x == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    return row.back();
}

TEST(LineSimilarityTest, CommonLineCountIsTheLongestCommonSubsequence) {
    std::mt19937_64 random(7);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 299, so empty sequences come up as well as ones longer than
        // several 64-bit words.
        std::vector<uint64_t> a(random() % 300);
        std::vector<uint64_t> b(random() % 300);
        const uint64_t alphabet = 1 + random() % 6;
        for (uint64_t& x : a) {
            x = random() % alphabet;
        }
        for (uint64_t& x : b) {
            x = random() % alphabet;
        }
        // The upper bound is taken on sorted copies, where order is lost. It may therefore exceed
        // the true count but must not fall below it, or a pair could be ruled out wrongly.
        std::vector<uint64_t> sortedA = a;
        std::vector<uint64_t> sortedB = b;
        std::sort(sortedA.begin(), sortedA.end());
        std::sort(sortedB.begin(), sortedB.end());
        const uint32_t lcs = TableLcs(a, b);
        ASSERT_EQ(CommonLineCount(a, b), lcs) << round;
        ASSERT_GE(CommonLinesAtMost(sortedA, sortedB), lcs) << round;
    }
}

// The index may find more files than share enough lines, never fewer.
TEST(SharedLinesIndexTest, NeverMissesAFileWithEnoughLinesInCommon) {
    std::mt19937_64 random(11);
    const auto randomFiles = [&random](size_t count) {
        std::vector<std::vector<uint64_t>> files(count);
        for (std::vector<uint64_t>& lines : files) {
            lines.resize(1 + random() % 40);
            // Between 2 and 31 distinct lines: small alphabets give many repeats and large ones
            // few matches.
            const uint64_t alphabet = 2 + random() % 30;
            for (uint64_t& line : lines) {
                line = random() % alphabet;
            }
            // Sorted because CommonLinesAtMost is given these lists directly below, as in the test
            // above.
            std::sort(lines.begin(), lines.end());
        }
        return files;
    };
    for (const unsigned similarity : {1u, 30u, 50u, 90u, 100u}) {
        const std::vector<std::vector<uint64_t>> files = randomFiles(60);
        const std::vector<std::vector<uint64_t>> probes = randomFiles(60);
        // The spans only point into files and probes, so both are named variables that outlive the
        // index.
        const SharedLinesIndex index(
            std::vector<std::span<const uint64_t>>(files.begin(), files.end()),
            std::vector<std::span<const uint64_t>>(probes.begin(), probes.end()), similarity);
        for (size_t p = 0; p < probes.size(); ++p) {
            const std::vector<uint32_t> found = index.Candidates(p);
            for (uint32_t i = 0; i < files.size(); ++i) {
                const uint64_t longer = std::max(probes[p].size(), files[i].size());
                // Multiplied out to avoid a rounding division. With 50 percent and a longer file
                // of 5 lines, 3 common lines are enough (300 against 250) and 2 are not (200).
                if (CommonLinesAtMost(probes[p], files[i]) * 100 >= similarity * longer) {
                    // The binary search relies on Candidates giving its file numbers in ascending
                    // order.
                    ASSERT_TRUE(std::binary_search(found.begin(), found.end(), i))
                        << similarity << " % probe " << p << " file " << i;
                }
            }
        }
    }
}

} // namespace
