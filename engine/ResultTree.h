#pragma once

#include "engine/ResultEntry.h"
#include "engine/ResultFilter.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Where a folder of the result stands: in both trees, or in one only.
enum class FolderSide { Both, NewOnly, OldOnly };

// The entries of a result as a tree of their folders: each folder once, its subfolders
// first and then its files, each by the bytes of its name; a file is a leaf of its own
// per entry (a file listed under two patterns stands twice, as in the list). Of the
// entries shown (Show), each folder counts those below it by kind and shows only the
// children with something shown below them.
class ResultTree {
public:
    using Counts = std::array<uint32_t, kKindCount>;
    static constexpr int kRoot = 0;

    struct Node {
        std::string name; // the last component; the root's is empty
        int parent = -1;
        int entry = -1; // a file's entry; -1 for a folder
        std::vector<int> children;
        FolderSide side = FolderSide::Both;
    };

    explicit ResultTree(const std::vector<ResultEntry>& entries = {});

    // Marks the folders that one tree lacks: those below which only added (or moved)
    // files stand and that the old root has no directory at, and those below which only
    // deleted files stand and that the new root lacks. Looks at the file system once per
    // such folder that is not below one already marked.
    void MarkOneSidedFolders(const std::string& newRoot, const std::string& oldRoot);

    // Shows the entries of rows (indices into the entries, ascending) and no others.
    void Show(const std::vector<int>& rows);

    const Node& At(int node) const { return m_nodes[static_cast<size_t>(node)]; }
    bool IsFolder(int node) const { return At(node).entry < 0; }
    int NodeOfEntry(int entry) const { return m_leafOfEntry[static_cast<size_t>(entry)]; }
    const std::vector<int>& ShownChildren(int node) const {
        return m_shownChildren[static_cast<size_t>(node)];
    }
    // The node's row among its parent's shown children; -1 while it is not shown.
    int ShownRow(int node) const { return m_shownRow[static_cast<size_t>(node)]; }
    // What is shown below a folder, by kind.
    const Counts& ShownCounts(int node) const { return m_shownCounts[static_cast<size_t>(node)]; }
    // A folder's relative path, "/" and "/src/lib/" alike.
    std::string FolderPath(int node) const;
    // The entries shown at or below a node, in the tree's order.
    std::vector<int> ShownEntriesBelow(int node) const;

private:
    int FolderNode(std::string_view key, std::unordered_map<std::string_view, int>& folders);
    void SortChildren();
    void Count(const std::vector<int>& rows, std::vector<Counts>& counts) const;
    void MarkBelow(int folder, const std::string& newRoot, const std::string& oldRoot);

    std::vector<Node> m_nodes;
    std::vector<int> m_leafOfEntry;
    std::vector<ResultKind> m_kindOfEntry;
    std::vector<Counts> m_allCounts;
    std::vector<Counts> m_shownCounts;
    std::vector<char> m_entryShown;
    std::vector<std::vector<int>> m_shownChildren;
    std::vector<int> m_shownRow;
};

} // namespace engine
