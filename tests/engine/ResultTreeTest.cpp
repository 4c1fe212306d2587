#include "engine/ResultFilter.h"
#include "engine/ResultTree.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

using namespace engine;

namespace {

ResultEntry Entry(ResultKind kind, std::string path, MergeState merge = MergeState::None) {
    return ResultEntry{kind, std::move(path), MergeFact{merge}};
}

// The shown tree as text: each node on a line, indented by depth, a folder with its counts
// by kind (changed, added, deleted, unreadable, moved) and its side.
void Print(const ResultTree& tree, int node, int depth, std::string& out) {
    for (int child : tree.ShownChildren(node)) {
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + tree.At(child).name;
        if (tree.IsFolder(child)) {
            out += "/";
            for (uint32_t count : tree.ShownCounts(child)) {
                out += " " + std::to_string(count);
            }
            const FolderSide side = tree.At(child).side;
            out += side == FolderSide::NewOnly ? " new-only" : side == FolderSide::OldOnly ? " old-only" : "";
        }
        out += "\n";
        Print(tree, child, depth + 1, out);
    }
}

std::string Shown(const ResultTree& tree) {
    std::string out;
    Print(tree, ResultTree::kRoot, 0, out);
    return out;
}

const std::vector<ResultEntry> kEntries = {
    Entry(ResultKind::Changed, "/src/main.c", MergeState::Untouched),
    Entry(ResultKind::Changed, "/src/lib/b.c", MergeState::Taken),
    Entry(ResultKind::Changed, "/README", MergeState::Both),
    Entry(ResultKind::Added, "/src/lib/a.c", MergeState::Missing),
    Entry(ResultKind::Added, "/docs/new/guide.txt", MergeState::Missing),
    Entry(ResultKind::Deleted, "/old/x.c", MergeState::Untouched),
    Entry(ResultKind::Unreadable, "/src/locked"),
};

} // namespace

// Folders come once, before the files, each level by name; every folder counts the
// entries below it by kind; filtering hides what it leaves out and the folders left empty.
TEST(ResultTreeTest, FoldersRollUpTheCountsOfWhatIsShownBelowThem) {
    ResultTree tree(kEntries);
    EXPECT_EQ(Shown(tree), "docs/ 0 1 0 0 0\n"
                           "  new/ 0 1 0 0 0\n"
                           "    guide.txt\n"
                           "old/ 0 0 1 0 0\n"
                           "  x.c\n"
                           "src/ 2 1 0 1 0\n"
                           "  lib/ 1 1 0 0 0\n"
                           "    a.c\n"
                           "    b.c\n"
                           "  locked\n"
                           "  main.c\n"
                           "README\n");
    ResultFilter filter;
    filter.kinds[static_cast<size_t>(ResultKind::Added)] = false;
    filter.mergeStates[static_cast<size_t>(MergeState::Taken)] = false;
    tree.Show(filter.ShownRows(kEntries));
    EXPECT_EQ(Shown(tree), "old/ 0 0 1 0 0\n"
                           "  x.c\n"
                           "src/ 1 0 0 1 0\n"
                           "  locked\n"
                           "  main.c\n"
                           "README\n");
    EXPECT_EQ(tree.ShownRow(tree.NodeOfEntry(0)), 1) << "main.c is src/'s second child now";
    EXPECT_EQ(tree.ShownRow(tree.NodeOfEntry(1)), -1);
    const int src = tree.At(tree.NodeOfEntry(0)).parent;
    EXPECT_EQ(tree.FolderPath(src), "/src/");
    EXPECT_EQ(tree.ShownEntriesBelow(src), (std::vector<int>{6, 0}));
    EXPECT_EQ(tree.ShownEntriesBelow(ResultTree::kRoot), (std::vector<int>{5, 6, 0, 2}));
}

// A folder is marked as one tree's alone when nothing but added (deleted) files stand
// below it and the other tree has no such directory; a folder of added files in a
// directory both trees have is not.
TEST(ResultTreeTest, FoldersOneTreeLacksAreMarked) {
    TempDir temp;
    makeFile(temp / "new/src/lib/a.c", "");
    makeFile(temp / "old/src/lib/b.c", "");
    makeFile(temp / "new/docs/new/guide.txt", "");
    makeDir(temp / "old/docs");
    makeFile(temp / "old/old/x.c", "");
    ResultTree tree(kEntries);
    tree.MarkOneSidedFolders(temp / "new", temp / "old");
    const std::string shown = Shown(tree);
    EXPECT_NE(shown.find("docs/ 0 1 0 0 0\n  new/ 0 1 0 0 0 new-only\n"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("old/ 0 0 1 0 0 old-only\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("  lib/ 1 1 0 0 0\n"), std::string::npos) << shown;
}

// Names are bytes: a newline or bytes that are no UTF-8 are one component like any other.
TEST(ResultTreeTest, NamesAreKeptAsTheirBytes) {
    const std::vector<ResultEntry> entries = {
        Entry(ResultKind::Changed, "/a\nb/\xff\xfe.c"),
        Entry(ResultKind::Added, "/a\nb/ok.c"),
    };
    ResultTree tree(entries);
    EXPECT_EQ(Shown(tree), "a\nb/ 1 1 0 0 0\n  ok.c\n  \xff\xfe.c\n");
    ResultFilter filter;
    filter.name = "\xff*";
    EXPECT_EQ(filter.ShownRows(entries), std::vector<int>{0});
    filter.name = "a\nb/";
    EXPECT_EQ(filter.ShownRows(entries), (std::vector<int>{0, 1})) << "a path's part";
}

// The name filter: the pattern list's wildcards on the file's name, or on the relative
// path when the text holds a "/"; a text without wildcards is looked for anywhere in the
// name; a moved file matches by either of its paths.
TEST(ResultFilterTest, TheNameFilterTakesThePatternListsWildcards) {
    std::vector<ResultEntry> entries = kEntries;
    ResultEntry moved = Entry(ResultKind::Moved, "/lib/renamed.h");
    moved.fromPath = "/include/original.h";
    entries.push_back(moved);
    struct Case {
        const char* name;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"*.c", {0, 1, 3, 5}},
        {"?.c", {1, 3, 5}},
        {"a", {0, 3, 7}},
        {"MAIN", {}},
        {"/src/lib/*", {1, 3}},
        {"/src/*", {0, 1, 3, 6}},
        {"original*", {7}},
        {"lib/", {1, 3, 7}},
    };
    ResultFilter filter;
    for (const Case& c : cases) {
        filter.name = c.name;
        EXPECT_EQ(filter.ShownRows(entries), c.shown) << c.name;
    }
}

TEST(ResultFilterTest, GroupsAreCountedByKindAndMergeState) {
    const GroupCounts counts = GroupCounts::Of(kEntries);
    EXPECT_EQ(counts.kinds, (std::array<size_t, kKindCount>{3, 2, 1, 1, 0}));
    EXPECT_EQ(counts.mergeStates, (std::array<size_t, kMergeStateCount>{1, 2, 1, 1, 2, 0}));
}

// 200,000 entries in 2,000 folders: the tree holds them all, and filtering by a group
// leaves the counts of the others.
TEST(ResultTreeTest, AWholeReleaseOfFilesFitsTheTree) {
    std::vector<ResultEntry> entries;
    for (int i = 0; i < 200000; ++i) {
        const ResultKind kind = i % 10 == 0 ? ResultKind::Added : ResultKind::Changed;
        entries.push_back(Entry(kind, "/d" + std::to_string(i % 20) + "/s" +
                                          std::to_string(i % 2000) + "/f" + std::to_string(i)));
    }
    ResultTree tree(entries);
    ASSERT_EQ(tree.ShownChildren(ResultTree::kRoot).size(), 20u);
    const int top = tree.ShownChildren(ResultTree::kRoot).front();
    EXPECT_EQ(tree.ShownCounts(top)[0] + tree.ShownCounts(top)[1], 10000u);
    ResultFilter filter;
    filter.kinds[static_cast<size_t>(ResultKind::Changed)] = false;
    tree.Show(filter.ShownRows(entries));
    EXPECT_EQ(tree.ShownEntriesBelow(ResultTree::kRoot).size(), 20000u);
    EXPECT_EQ(tree.ShownCounts(top)[0], 0u);
}
