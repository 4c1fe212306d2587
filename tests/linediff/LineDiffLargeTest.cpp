#include "linediff/internal/LineDiffStages.h"
#include "tests/linediff/DiffTestData.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace linediff;

namespace {

using Lines = std::vector<std::string>;

std::string Joined(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += '\n';
    }
    return bytes;
}

// Diffs the two lists as real files and checks the count of changes against the least.
void ExpectLeastChanges(const Lines& newLines, const Lines& oldLines, size_t common) {
    TempDir dir;
    makeFile(dir / "new", Joined(newLines));
    makeFile(dir / "old", Joined(oldLines));
    LineDiffStages diff;
    ASSERT_TRUE(diff.LoadFiles(dir / "new", dir / "old"));
    diff.BuildText();
    EXPECT_EQ(ChangedLines(diff.Path()), newLines.size() + oldLines.size() - 2 * common);
    EXPECT_EQ(diff.Path().size(), newLines.size() + oldLines.size() - common + 1);
}

// Closing braces recur (one line in braceEvery), as in source text; every other line is
// its own.
Lines SourceLines(const char* prefix, size_t count, uint32_t braceEvery, DiffTestData& data) {
    Lines lines;
    lines.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        lines.push_back(data.Below(braceEvery) == 0 ? "}"
                                                    : prefix + std::to_string(i) + " = f(x);");
    }
    return lines;
}

TEST(LineDiffLargeTest, LongFileAgainstEmptyFile) {
    DiffTestData data(1);
    Lines lines = SourceLines("v", 200000, 20, data);
    ExpectLeastChanges(lines, {}, 0);
    ExpectLeastChanges({}, lines, 0);
}

TEST(LineDiffLargeTest, UnrelatedFilesSharingOnlyBracesAndBlankLines) {
    DiffTestData data(2);
    Lines newLines = SourceLines("n", 100000, 40, data);
    Lines oldLines = SourceLines("o", 100000, 40, data);
    for (std::string& line : oldLines) {
        if (line == "}" && data.Below(2) == 0) {
            line.clear();
        }
    }
    newLines.insert(newLines.begin() + 500, 200, "");
    // Lines of one side only never pair, so the shared lines alone give the LCS.
    auto shared = [](const std::string& line) { return line == "}" || line.empty(); };
    Lines newShared, oldShared;
    std::copy_if(newLines.begin(), newLines.end(), std::back_inserter(newShared), shared);
    std::copy_if(oldLines.begin(), oldLines.end(), std::back_inserter(oldShared), shared);
    ExpectLeastChanges(newLines, oldLines, LcsLength(newShared, oldShared));
}

// 300,000 lines, and the 150,000 of them in every other block of 1,000, one in 1,000 of
// those changed to a line that occurs nowhere else.
struct HalfPair {
    Lines full;
    Lines half;
    size_t common = 0;
};

HalfPair HalfOfALongFile() {
    DiffTestData data(3);
    HalfPair pair;
    pair.full = SourceLines("v", 300000, 100, data);
    pair.half.reserve(pair.full.size() / 2);
    for (size_t i = 0; i < pair.full.size(); ++i) {
        if ((i / 1000) % 2 == 0) {
            bool change = pair.half.size() % 1000 == 999;
            pair.half.push_back(change ? "changed " + std::to_string(i) : pair.full[i]);
            pair.common += !change;
        }
    }
    // The unchanged lines of the half are a subsequence of the full file, the changed
    // ones pair with nothing.
    return pair;
}

TEST(LineDiffLargeTest, HalfOfALongFileDeleted) {
    HalfPair pair = HalfOfALongFile();
    ExpectLeastChanges(pair.half, pair.full, pair.common);
}

TEST(LineDiffLargeTest, LongFileGrownToTwiceItsLength) {
    HalfPair pair = HalfOfALongFile();
    ExpectLeastChanges(pair.full, pair.half, pair.common);
}

} // namespace
