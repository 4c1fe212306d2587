#pragma once

#include <string>
#include <vector>

#include "engine/ContentRule.h"
#include "engine/OddEntry.h"
#include "platform/FileFind.h"
#include "platform/PatternList.h"

namespace engine {

class RunHost;
struct RunResult;
class KnownPresence;

// One directory of a scanned tree. The tree holds directories only, each with the
// entries its scan read, from which the passes take the files that match the pattern
// list and what the other tree's directory holds, without reading either again.
//
// A node owns its next sibling and its first child, so deleting a root deletes the whole
// tree. Scan, walks and deletion use no recursion: chains of a million siblings and trees
// thousands of levels deep cannot exhaust the stack.
class CDirNode {
public:
    // A root is a node with a null parent and the empty name.
    CDirNode(CDirNode* parent, const std::string& name);
    ~CDirNode();
    CDirNode(const CDirNode&) = delete;
    CDirNode& operator=(const CDirNode&) = delete;

    // Appends a new subdirectory named name at the end of the child chain.
    void AddChild(const std::string& name);

    // Pass 1: adds the subdirectories below this node, in pre-order, reporting each
    // directory to host and ending at its stop or quit. path is the root text for a root,
    // else the full path of the parent directory. Directories that patterns exclude are
    // left out, with all below them. A link to a folder above it is not entered: it is
    // noted to host as an odd entry of side when a pattern names it.
    void ScanTree(std::string path, RunHost& host,
                  const platform::PatternList& patterns = platform::PatternList(),
                  Side side = Side::New);

    // "" for a root, else the names from the root's child down to this node, each
    // followed by "/" (sub/dir/).
    std::string GetRelativePath() const;

    // Pass 2, on the root of the new tree, with result's roots: files that the old tree
    // lacks go to added, files whose bytes differ to changed, files that are there but
    // cannot be read (on either side) to unreadable, once per matching pattern that does
    // not exclude them, in walk order. With a merge root, the added and changed files are
    // looked up in the merge tree as well.
    // What it learns about which files open goes into known, when given. With more than
    // one reader, that many threads open and compare the files ahead of the walk. Each
    // file is reported to host, and its stop or quit ends the pass. The rule tells which
    // files whose bytes differ are the same all the same (changed or not; untouched or
    // taken in the merge tree).
    void FindNewAndChanged(RunResult& result, const platform::PatternList& patterns, RunHost& host,
                           KnownPresence* known = nullptr, unsigned readers = 1,
                           const ContentRule& rule = {});

    // Pass 3, on the root of the old tree: files that the new tree lacks go to deleted
    // (looked up in the merge tree when there is one), files that are there but cannot be
    // read and that Pass 2 did not find to unreadable. Files that known settles are not
    // opened again.
    void FindDeleted(RunResult& result, const platform::PatternList& patterns, RunHost& host,
                     KnownPresence* known = nullptr, unsigned readers = 1,
                     const ContentRule& rule = {});

    std::string m_name;
    CDirNode* m_parent;
    // The scan could not search it (its mode, a path beyond PATH_MAX): what lies in it is
    // unknown.
    bool m_unenterable = false;
    CDirNode* m_next = nullptr;
    CDirNode* m_firstChild = nullptr;
    // Every entry the scan read in it; none when it could not read it (m_listed false).
    platform::DirectoryListing m_listing;
    bool m_listed = false;
    // The same folder of the other tree (PairFolders); where there is none, m_otherLacks
    // tells that the other tree has no folder by that path, so that nothing below it is
    // there. Neither: only reading the other tree tells (a link there, or no pairing).
    const CDirNode* m_counterpart = nullptr;
    bool m_otherLacks = false;

private:
    // The end of the child chain, so that appending does not walk the chain.
    CDirNode* m_lastChild = nullptr;
};

// The folders of each scanned tree that the other lacks, each noted to host as an odd
// entry (the topmost of such a branch only; what lies below it the passes list). A
// folder counts as a file does: when a pattern of the list names it.
void NoteOneSidedFolders(const CDirNode& newTree, const CDirNode& oldTree,
                         const platform::PatternList& patterns, RunHost& host);

// Sets each folder's counterpart in the other tree, both trees scanned: the passes then
// learn what a folder of the other tree holds from its scan.
void PairFolders(CDirNode& newTree, CDirNode& oldTree);

// The folders below the roots that the scans could not enter, as unreadable entries of
// result ("/sub/locked/", the trailing "/" naming a folder), in walk order of the new
// tree, then of the old tree, each path once.
void ListUnenterableFolders(const CDirNode& newTree, const CDirNode& oldTree, RunResult& result);

} // namespace engine
