#include "CLineDiff.h"
#include "DiffTestData.h"
#include "TempDir.h"

#include <gtest/gtest.h>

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
    CLineDiff diff;
    ASSERT_TRUE(diff.LoadFiles(dir / "new", dir / "old"));
    diff.BuildText();
    EXPECT_EQ(ChangedLines(diff.Text()), newLines.size() + oldLines.size() - 2 * common);
    EXPECT_EQ(diff.Path().size(), newLines.size() + oldLines.size() - common + 1);
}

Lines SourceLines(const char* prefix, size_t count, DiffTestData& data) {
    Lines lines;
    for (size_t i = 0; i < count; ++i) {
        // Closing braces recur, as in source text; every other line is its own.
        lines.push_back(data.Below(20) == 0 ? "}" : prefix + std::to_string(i) + " = f(x);");
    }
    return lines;
}

TEST(LineDiffLargeTest, LongFileAgainstEmptyFile) {
    DiffTestData data(1);
    Lines lines = SourceLines("v", 200000, data);
    ExpectLeastChanges(lines, {}, 0);
    ExpectLeastChanges({}, lines, 0);
}

TEST(LineDiffLargeTest, UnrelatedFilesSharingOnlyBracesAndBlankLines) {
    DiffTestData data(2);
    Lines newLines = SourceLines("n", 100000, data);
    Lines oldLines = SourceLines("o", 100000, data);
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

TEST(LineDiffLargeTest, HalfOfALongFileDeletedAndSomeLinesChanged) {
    DiffTestData data(3);
    Lines newLines = SourceLines("v", 300000, data);
    Lines oldLines;
    size_t changed = 0;
    for (size_t i = 0; i < newLines.size(); ++i) {
        if ((i / 1000) % 2 == 0) {
            bool change = oldLines.size() % 100 == 99;
            oldLines.push_back(change ? "changed " + std::to_string(i) : newLines[i]);
            changed += change;
        }
    }
    ASSERT_EQ(oldLines.size(), 150000u);
    // The unchanged old lines are a subsequence of the new file; the changed ones occur
    // nowhere in it.
    ExpectLeastChanges(newLines, oldLines, oldLines.size() - changed);
    ExpectLeastChanges(oldLines, newLines, oldLines.size() - changed);
}

} // namespace
