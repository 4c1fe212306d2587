/*
 * Checks what happens to a merge after its conflicts are found: the text written for a set of
 * resolutions, the undo history of the choices, and the rows that show the files side by side. The
 * text and row tests share one merge with two conflicts and pass resolutions as a plain list, one
 * for each conflict in file order. The history test needs no files, since MergeChoices is built
 * from the number of conflicts alone.
 */
#include "merge3/MergeChoices.h"
#include "merge3/MergeRows.h"
#include "merge3/MergedText.h"

#include <gtest/gtest.h>

using namespace merge3;

namespace {

// Keeps the files next to the merge result, because MergedText needs both each time a text is
// written.
struct Loaded {
    MergeFiles files;
    MergeResult result;

    Loaded(const std::string& newText, const std::string& oldText, const std::string& mergeText) {
        files.newLines.LoadWithEnds(newText);
        files.oldLines.LoadWithEnds(oldText);
        files.mergeLines.LoadWithEnds(mergeText);
        result = ThreeWayMerge(files);
    }

    std::string Text(std::vector<Resolution> resolutions) const {
        return MergedText(files, result, {"N", "O", "M"}, resolutions);
    }
};

// Two conflicts, b and f, apart from a change the release alone made to d.
const Loaded& TwoConflicts() {
    // Built on first use and then shared by the tests, which only read it.
    static const Loaded loaded("a\nB\nc\nD\ne\nF\ng\n", "a\nb\nc\nd\ne\nf\ng\n",
                               "a\nX\nc\nd\ne\nY\ng\n");
    return loaded;
}

TEST(MergeChoices, ResolvedConflictsTakeTheChosenLines) {
    const Loaded& merge = TwoConflicts();
    ASSERT_EQ(merge.result.conflicts, 2u);
    using enum Resolution;
    // The change to d needs no entry in the list: D is in each of these texts, whatever is chosen
    // for the two conflicts.
    EXPECT_EQ(merge.Text({New, Merge}), "a\nB\nc\nD\ne\nY\ng\n");
    EXPECT_EQ(merge.Text({NewThenMerge, MergeThenNew}), "a\nB\nX\nc\nD\ne\nY\nF\ng\n");
    EXPECT_EQ(merge.Text({Open, New}),
              "a\n<<<<<<< M\nX\n||||||| O\nb\n=======\nB\n>>>>>>> N\nc\nD\ne\nF\ng\n");
    // An empty list leaves both conflicts open, the same as passing no list.
    EXPECT_EQ(merge.Text({}), MergedText(merge.files, merge.result, {"N", "O", "M"}));
    // Both sides kept where the first ends without a line feed: the lines stay apart.
    const Loaded lastLines("a\nB", "a\nb", "a\nX\r\n");
    // B has no line end, so it gets a line feed before X follows, although X itself ends in CR LF.
    // In the other order B comes last and stays without an end.
    EXPECT_EQ(lastLines.Text({NewThenMerge}), "a\nB\nX\r\n");
    EXPECT_EQ(lastLines.Text({MergeThenNew}), "a\nX\r\nB");
}

// Undo and Redo return the index of the conflict they changed. The choices were made for 1 and
// then 0, so undoing gives 0 first and then 1.
TEST(MergeChoices, UndoRedoAndWhatIsUnsaved) {
    using enum Resolution;
    MergeChoices choices(2);
    EXPECT_EQ(choices.OpenCount(), 2u);
    EXPECT_FALSE(choices.Unsaved());
    EXPECT_FALSE(choices.CanUndo());
    choices.Choose(1, New);
    choices.Choose(1, New); // the same again is no step
    choices.Choose(0, Merge);
    EXPECT_EQ(choices.OpenCount(), 0u);
    EXPECT_TRUE(choices.Unsaved());
    EXPECT_EQ(choices.Undo(), 0u);
    EXPECT_EQ(choices.Of(0), Open);
    EXPECT_EQ(choices.Undo(), 1u);
    EXPECT_FALSE(choices.CanUndo());
    EXPECT_FALSE(choices.Unsaved()) << "back where it was saved";
    EXPECT_EQ(choices.Redo(), 1u);
    EXPECT_EQ(choices.Of(1), New);
    // Saved with one choice made and one still to redo, so saving keeps the redo steps, and
    // undoing from here leaves the saved state.
    choices.MarkSaved();
    EXPECT_FALSE(choices.Unsaved());
    EXPECT_TRUE(choices.CanRedo());
    choices.Undo();
    EXPECT_TRUE(choices.Unsaved());
    choices.Choose(0, NewThenMerge); // cuts off the redo, and the saved state with it
    EXPECT_FALSE(choices.CanRedo());
    choices.Undo();
    // Both conflicts are open again, as at the start, but the saved state has New for conflict 1
    // and can no longer be reached, so the choices count as unsaved.
    EXPECT_TRUE(choices.Unsaved());
    EXPECT_EQ(choices.Of(1), Open);
}

TEST(MergeChoices, RowsFaceEachBlocksLinesWithRoomBelow) {
    const Loaded& merge = TwoConflicts();
    constexpr uint32_t no = kNoLine;
    // The lines are indexes from 0, each into its own file; fromNew tells whether resultLine is an
    // index into the new file or into the merge copy. The block index counts common blocks too,
    // which is why the two conflicts are blocks 1 and 5.
    struct Row {
        uint32_t block, newLine, resultLine;
        bool fromNew;
        uint32_t oldLine;
        bool operator==(const Row&) const = default;
    };
    const auto rows = [&](std::vector<Resolution> resolutions) {
        std::vector<Row> plain;
        for (const MergeRow& row : LayOutRows(merge.result, resolutions)) {
            plain.push_back(
                {row.block, row.newLine, row.resultLine, row.resultFromNew, row.oldLine});
        }
        return plain;
    };
    using enum Resolution;
    // The merged column from the merge copy or the new file; room where it has no line.
    EXPECT_EQ(rows({Open, New}), (std::vector<Row>{{0, 0, 0, false, 0},
                                                   {1, 1, 1, false, 1},
                                                   {2, 2, 2, false, 2},
                                                   {3, 3, 3, true, 3},
                                                   {4, 4, 4, false, 4},
                                                   {5, 5, 5, true, 5},
                                                   {6, 6, 6, false, 6}}));
    // With both sides kept, block 1 has two result lines, B from the new file and X from the merge
    // copy. It takes two rows, and the new and old columns have kNoLine in the second.
    EXPECT_EQ(rows({NewThenMerge, Open}), (std::vector<Row>{{0, 0, 0, false, 0},
                                                            {1, 1, 1, true, 1},
                                                            {1, no, 1, false, no},
                                                            {2, 2, 2, false, 2},
                                                            {3, 3, 3, true, 3},
                                                            {4, 4, 4, false, 4},
                                                            {5, 5, 5, false, 5},
                                                            {6, 6, 6, false, 6}}));
    EXPECT_EQ(ConflictBlocks(merge.result), (std::vector<uint32_t>{1, 5}));
}

} // namespace
