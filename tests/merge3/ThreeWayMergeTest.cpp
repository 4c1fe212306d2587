/*
 * Runs the three-way merge on texts held in memory and checks the merged text, the number of
 * conflicts and the blocks. A table of small cases fixes the rules one by one. After it, random
 * triples compare the merge with the plain reference merge, and others check outcomes that must
 * hold for any files. Merge loads and merges for nearly all tests, while TripleMaker makes the
 * random texts from a seed.
 */
#include "merge3/ThreeWayMerge.h"
#include "merge3/MergedText.h"
#include "tests/merge3/ReferenceMerge.h"

#include <gtest/gtest.h>

#include <random>

using namespace merge3;

namespace {

// The same letters that the reference merge writes behind its markers; with others, the
// byte-for-byte comparison would fail at every conflict.
const MergeLabels kLabels{"N", "O", "M"};

// Holds copies, so it stays usable after the files it was made from are gone.
struct Merged {
    std::string text;
    uint32_t conflicts;
    std::vector<MergeBlock> blocks;
};

Merged Merge(const std::string& newText, const std::string& oldText, const std::string& mergeText) {
    MergeFiles files;
    files.newLines.LoadWithEnds(newText);
    files.oldLines.LoadWithEnds(oldText);
    files.mergeLines.LoadWithEnds(mergeText);
    const MergeResult result = ThreeWayMerge(files);
    // The text has to be written here, while files still exists.
    return {MergedText(files, result, kLabels), result.conflicts, result.blocks};
}

struct Triple {
    const char* name;
    std::string newText;
    std::string oldText;
    std::string mergeText;
    std::string merged;
    uint32_t conflicts;
};

// Line ends count as part of a line, so a CR or a final line feed added by one side is a change
// like any other. Changes stay apart if at least one line kept by both lies between them. In the
// case that grows, the new file changes b and d and the merge copy changes c, so no line before e
// is kept by both, and b to d become one conflict.
TEST(ThreeWayMerge, BlockRules) {
    const Triple cases[] = {
        {"all empty", "", "", "", "", 0},
        {"merge copy untouched: the new file", "a\nB\nc\n", "a\nb\nc\n", "a\nb\nc\n", "a\nB\nc\n",
         0},
        {"release unchanged: the merge copy", "a\nb\nc\n", "a\nb\nc\n", "a\nX\nc\n", "a\nX\nc\n",
         0},
        {"both alike: taken once", "a\nB\nc\n", "a\nb\nc\n", "a\nB\nc\n", "a\nB\nc\n", 0},
        {"changes apart by a common line", "a\nB\nc\nd\ne\n", "a\nb\nc\nd\ne\n", "a\nb\nc\nD\ne\n",
         "a\nB\nc\nD\ne\n", 0},
        {"adjacent changes conflict", "a\nB\nc\nd\n", "a\nb\nc\nd\n", "a\nb\nC\nd\n",
         "a\n<<<<<<< M\nb\nC\n||||||| O\nb\nc\n=======\nB\nc\n>>>>>>> N\nd\n", 1},
        {"one conflict grows over the changes it touches", "B\nc\nD\ne\n", "b\nc\nd\ne\n",
         "b\nC\nd\ne\n", "<<<<<<< M\nb\nC\nd\n||||||| O\nb\nc\nd\n=======\nB\nc\nD\n>>>>>>> N\ne\n",
         1},
        {"different changes of one line", "a\nB\nc\n", "a\nb\nc\n", "a\nX\nc\n",
         "a\n<<<<<<< M\nX\n||||||| O\nb\n=======\nB\n>>>>>>> N\nc\n", 1},
        {"deleted against edited", "a\nc\n", "a\nb\nc\n", "a\nX\nc\n",
         "a\n<<<<<<< M\nX\n||||||| O\nb\n=======\n>>>>>>> N\nc\n", 1},
        {"deleted on both sides: taken once", "a\nc\n", "a\nb\nc\n", "a\nc\n", "a\nc\n", 0},
        {"put in at one place, each its own", "a\nX\nb\n", "a\nb\n", "a\nY\nb\n",
         "a\n<<<<<<< M\nY\n||||||| O\n=======\nX\n>>>>>>> N\nb\n", 1},
        {"put in after a line the other side changed", "a\nb\nX\nc\n", "a\nb\nc\n", "a\nB\nc\n",
         "a\n<<<<<<< M\nB\n||||||| O\nb\n=======\nb\nX\n>>>>>>> N\nc\n", 1},
        {"put in on either side of a common line", "X\na\nb\n", "a\nb\n", "a\nY\nb\n",
         "X\na\nY\nb\n", 0},
        {"empty old file, each side its own", "x\n", "", "y\n",
         "<<<<<<< M\ny\n||||||| O\n=======\nx\n>>>>>>> N\n", 1},
        {"empty old file, the same lines", "x\n", "", "x\n", "x\n", 0},
        {"everything deleted by the release", "", "a\nb\n", "a\nb\n", "", 0},
        {"everything deleted by the release, a local edit", "", "a\nb\n", "a\nB\n",
         "<<<<<<< M\na\nB\n||||||| O\na\nb\n=======\n>>>>>>> N\n", 1},
        {"the release adds the final line feed", "a\nb\n", "a\nb", "x\na\nb", "x\na\nb\n", 0},
        {"the merge copy drops the final line feed", "A\nb\nc\n", "a\nb\nc\n", "a\nb\nc", "A\nb\nc",
         0},
        {"a conflict on last lines without line feed", "a\nB", "a\nb", "a\nX",
         "a\n<<<<<<< M\nX\n||||||| O\nb\n=======\nB\n>>>>>>> N\n", 1},
        {"a final line feed against a changed last line", "a\nb\n", "a\nb", "a\nX",
         "a\n<<<<<<< M\nX\n||||||| O\nb\n=======\nb\n>>>>>>> N\n", 1},
        {"CR LF lines: markers end with CR LF", "a\r\nB\r\n", "a\r\nb\r\n", "a\r\nX\r\n",
         "a\r\n<<<<<<< M\r\nX\r\n||||||| O\r\nb\r\n=======\r\nB\r\n>>>>>>> N\r\n", 1},
        {"a line's CR is a change of it", "a\nb\r\nc\n", "a\nb\nc\n", "a\nb\nc\nd\n",
         "a\nb\r\nc\nd\n", 0},
    };
    for (const Triple& c : cases) {
        const Merged merged = Merge(c.newText, c.oldText, c.mergeText);
        EXPECT_EQ(merged.text, c.merged) << c.name;
        EXPECT_EQ(merged.conflicts, c.conflicts) << c.name;
    }
}

// The space after a marker is written even when its label is empty; the "=======" marker has no
// label and no space.
TEST(ThreeWayMerge, EmptyLabelsKeepTheirMarkersSpace) {
    MergeFiles files;
    files.newLines.LoadWithEnds("B\n");
    files.oldLines.LoadWithEnds("b\n");
    files.mergeLines.LoadWithEnds("X\n");
    EXPECT_EQ(MergedText(files, ThreeWayMerge(files), {}),
              "<<<<<<< \nX\n||||||| \nb\n=======\nB\n>>>>>>> \n");
}

// The view of a merge and the tree merge read the blocks: each names its lines in all
// three files, one after the other.
TEST(ThreeWayMerge, BlocksSpanEachFileInTurn) {
    const Merged merged = Merge("a\nB\nc\nd\nX\n", "a\nb\nc\nd\n", "a\nb\nc\nD\nY\n");
    using enum BlockKind;
    // Each pair is a first line and a line count, in the order new, old, merge copy. The new file
    // puts X right after d, and the merge copy changes d itself and adds Y. The two changes touch,
    // so the conflict also holds the new file's unchanged d: two lines against one old line
    // against two.
    const std::vector<MergeBlock> expected = {
        {Common, {0, 1}, {0, 1}, {0, 1}},
        {NewChange, {1, 1}, {1, 1}, {1, 1}},
        {Common, {2, 1}, {2, 1}, {2, 1}},
        {Conflict, {3, 2}, {3, 1}, {3, 2}},
    };
    EXPECT_EQ(merged.blocks, expected);
    EXPECT_EQ(Merge("a\nb\n", "a\nb\n", "a\nB\n").blocks,
              (std::vector<MergeBlock>{{Common, {0, 1}, {0, 1}, {0, 1}},
                                       {MergeChange, {1, 1}, {1, 1}, {1, 1}}}));
    // Lines put in where the old file has none give an old count of 0, and the same lines on both
    // sides make one SameChange block, not a conflict.
    EXPECT_EQ(Merge("x\n", "", "x\n").blocks,
              (std::vector<MergeBlock>{{SameChange, {0, 1}, {0, 0}, {0, 1}}}));
}

// Random triples whose sides are edits of the old lines, over few distinct lines so that
// changes meet, line ends vary and last lines may lack one.
class TripleMaker {
public:
    // Every draw comes from this one generator, so the texts depend on the seed and on the order
    // in which Old and SideOf are called.
    explicit TripleMaker(unsigned seed) : m_random(seed) {}

    // From 0 to 10 lines, so an empty old file is among the cases.
    std::string Old() { return Text(Pick(0, 10)); }

    // The old text edited, or, now and then, the old text itself or another one.
    std::string SideOf(const std::string& old) {
        // One side in ten is the old text itself and one in ten is unrelated to it; the rest get
        // one to three edits.
        const unsigned shape = Pick(0, 9);
        if (shape == 0) {
            return old;
        }
        if (shape == 1) {
            return Old();
        }
        std::vector<std::string> lines = LinesWithEnds(old);
        // A last line without an end gets one before the edits, since a line inserted after it
        // would otherwise run into it. LastLineCut may take the end off again when the text is
        // done.
        if (!lines.empty() && !lines.back().ends_with('\n')) {
            lines.back() += '\n';
        }
        for (unsigned edits = Pick(1, 3); edits > 0; --edits) {
            // The position may be one past the last line. Nothing can be erased or replaced there,
            // so each kind of edit becomes an insertion at the end, which is also what an empty
            // list gets.
            const size_t at = Pick(0, unsigned(lines.size()));
            const unsigned kind = Pick(0, 2);
            if (kind == 0 && at < lines.size()) {
                lines.erase(lines.begin() + at);
            } else if (kind == 1 && at < lines.size()) {
                lines[at] = Line();
            } else {
                lines.insert(lines.begin() + at, Line());
            }
        }
        std::string text;
        for (const std::string& line : lines) {
            text += line;
        }
        return LastLineCut(text);
    }

private:
    unsigned Pick(unsigned least, unsigned most) {
        return std::uniform_int_distribution<unsigned>(least, most)(m_random);
    }

    std::string Line() {
        // With five texts, equal lines turn up often, so a line may have several possible partners
        // and the way ties are settled matters. The empty text gives a blank line.
        static const char* const kTexts[] = {"a", "b", "c", "d", ""};
        return std::string(kTexts[Pick(0, 4)]) + (Pick(0, 9) == 0 ? "\r\n" : "\n");
    }

    std::string Text(unsigned count) {
        std::string text;
        for (unsigned i = 0; i < count; ++i) {
            text += Line();
        }
        return LastLineCut(text);
    }

    std::string LastLineCut(std::string text) {
        // One text in five loses its final line end. Both callers pass text that is empty or ends
        // in a line feed, so a single character is that line feed, and a CR before it goes too, so
        // that no lone CR is left.
        if (!text.empty() && Pick(0, 4) == 0) {
            text.pop_back();
            if (!text.empty() && text.back() == '\r') {
                text.pop_back();
            }
        }
        return text;
    }

    std::mt19937 m_random;
};

TEST(ThreeWayMerge, AgreesWithAPlainDiff3OnRandomTriples) {
    TripleMaker make(20270103);
    unsigned conflicted = 0;
    for (int round = 0; round < 20000; ++round) {
        // The draws are made in separate statements, which fixes their order; as arguments of one
        // call they could be made in any order.
        const std::string oldText = make.Old();
        const std::string newText = make.SideOf(oldText);
        const std::string mergeText = make.SideOf(oldText);
        const Merged merged = Merge(newText, oldText, mergeText);
        const ReferenceMerge reference = MergeByReference(
            LinesWithEnds(newText), LinesWithEnds(oldText), LinesWithEnds(mergeText));
        // Stops at the first triple that differs and prints its three texts, which are enough to
        // repeat the case by hand.
        ASSERT_EQ(merged.text, reference.text) << "new:\n"
                                               << newText << "\nold:\n"
                                               << oldText << "\nmerge:\n"
                                               << mergeText;
        ASSERT_EQ(merged.conflicts, reference.conflicts);
        conflicted += merged.conflicts > 0 ? 1 : 0;
    }
    // Both kinds of outcome were met often.
    EXPECT_GT(conflicted, 2000u);
    EXPECT_LT(conflicted, 18000u);
}

// Whatever the files: an untouched merge copy gives the new file, an unchanged release
// the merge copy, and a merge copy equal to the new file that file, byte for byte.
TEST(ThreeWayMerge, EqualSidesGiveTheOtherByteForByte) {
    TripleMaker make(7);
    for (int round = 0; round < 5000; ++round) {
        const std::string oldText = make.Old();
        const std::string side = make.SideOf(oldText);
        // The side may be empty, equal to the old text or unrelated to it, and its last line may
        // have no end, so these equalities also cover whole-file changes and line ends.
        EXPECT_EQ(Merge(side, oldText, oldText).text, side);
        EXPECT_EQ(Merge(oldText, oldText, side).text, side);
        // The same text on both sides must be taken once, however far it is from the old one, so
        // the conflict count is checked as well as the text.
        const Merged same = Merge(side, oldText, side);
        EXPECT_EQ(same.text, side);
        EXPECT_EQ(same.conflicts, 0u);
    }
}

} // namespace
