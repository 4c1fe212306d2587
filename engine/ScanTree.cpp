#include "engine/CDirNode.h"
#include "engine/RunHost.h"
#include "engine/RunResult.h"
#include "platform/FileFind.h"

#include <cerrno>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

struct FileIdHash {
    size_t operator()(const platform::FileId& id) const {
        return std::hash<ino_t>()(id.inode) ^ (std::hash<dev_t>()(id.device) << 1);
    }
};

// The directories from the root down to the one being searched, so that a directory
// link is tested against all of them at once: one that leads back to any of them is
// never entered, and link cycles cannot make the scan endless. A multiset, since a
// bind mount can show one directory twice on the way down.
using Ancestors = std::unordered_multiset<platform::FileId, FileIdHash>;

// Step 2 of the scan of one directory: false when the run is stopping.
bool MaySearch(const std::string& path, RunHost& host) {
    return !host.m_abort && SetStatus(host, Progress{RunPass::Scan, path});
}

// Lists every subdirectory of the directory at path as a child of node, before any of
// them is entered, so only one directory search is open at a time. The searched
// directory joins ancestors and is kept in searched, to leave them on the way up.
// What a scan notes of the entries it does not enter: which tree, and where the root's
// path ends in the paths it searches.
struct ScanSide {
    Side side;
    size_t rootSize;
};

void AddSubdirectories(CDirNode* node, const std::string& path, RunHost& host,
                       const platform::PatternList& patterns, Ancestors& ancestors,
                       std::optional<platform::FileId>& searched, const ScanSide& scan) {
    platform::FileFind find;
    bool more = find.FindFile(path + "/*");
    // A directory that is there but cannot be read is trouble, named as a folder; one that
    // vanished is not.
    if (const int error = find.Error(); error != 0 && error != ENOENT && error != ENOTDIR) {
        host.NoteTrouble(path + "/", error);
        node->m_unenterable = true;
    }
    searched = find.SearchedDirectory();
    if (searched) {
        ancestors.insert(*searched);
    }
    if (find.Error() == 0) {
        node->m_listing = find.Found();
        node->m_listed = true;
    }
    while (more) {
        more = find.FindNextFile();
        const std::string& name = find.GetFileName();
        if (!find.IsDirectory() || name == "." || name == ".." ||
            patterns.ExcludesDirectory(name)) {
            continue;
        }
        if (find.IsLink()) {
            std::optional<platform::FileId> target = find.Target();
            if (target && ancestors.count(*target) > 0) {
                if (patterns.Names(name)) {
                    host.NoteOddEntry(
                        {scan.side, path.substr(scan.rootSize) + "/" + name, OddType::LinkLoop});
                }
                continue;
            }
        }
        node->AddChild(name);
    }
}

} // namespace

// Pre-order without recursion: path grows by one component on the way down and is cut
// back to the remembered sizes on the way up.
void CDirNode::ScanTree(std::string path, RunHost& host, const platform::PatternList& patterns,
                        Side side) {
    const ScanSide scan{side, path.size()};
    std::vector<size_t> parentSizes; // path's size before each node's name was appended
    // The identity of each directory on the way down, as its search found it.
    std::vector<std::optional<platform::FileId>> ids;
    Ancestors ancestors;
    CDirNode* node = this;
    for (;;) {
        parentSizes.push_back(path.size());
        ids.emplace_back();
        if (!node->m_name.empty()) {
            path += '/';
            path += node->m_name;
        }
        bool searched = MaySearch(path, host);
        if (searched) {
            AddSubdirectories(node, path, host, patterns, ancestors, ids.back(), scan);
        }
        if (searched && node->m_firstChild != nullptr) {
            node = node->m_firstChild;
            continue;
        }
        for (;;) {
            path.resize(parentSizes.back());
            parentSizes.pop_back();
            if (ids.back()) {
                ancestors.erase(ancestors.find(*ids.back()));
            }
            ids.pop_back();
            if (node == this) {
                return;
            }
            if (node->m_next != nullptr) {
                node = node->m_next;
                break;
            }
            node = node->m_parent;
        }
    }
}

namespace {

// Both trees' children come in the order of their name bytes, so one merge of the two
// chains finds the folders that one of them lacks; the pairs met in both are merged in
// turn, without recursion. onPair(newNode, oldNode) is told of every pair, the roots
// first; oneSided(side, folder, otherParent) of each topmost folder one tree lacks.
template <typename Node, typename OnPair, typename OneSided>
void MatchFolders(Node& newTree, Node& oldTree, OnPair onPair, OneSided oneSided) {
    std::vector<std::pair<Node*, Node*>> pairs = {{&newTree, &oldTree}};
    while (!pairs.empty()) {
        auto [newNode, oldNode] = pairs.back();
        pairs.pop_back();
        onPair(*newNode, *oldNode);
        Node* n = newNode->m_firstChild;
        Node* o = oldNode->m_firstChild;
        while (n != nullptr || o != nullptr) {
            const int order = n == nullptr ? 1 : o == nullptr ? -1 : n->m_name.compare(o->m_name);
            if (order < 0) {
                oneSided(Side::New, *n, *oldNode);
                n = n->m_next;
            } else if (order > 0) {
                oneSided(Side::Old, *o, *newNode);
                o = o->m_next;
            } else {
                pairs.emplace_back(n, o);
                n = n->m_next;
                o = o->m_next;
            }
        }
    }
}

// Each node below root in pre-order, along the links.
template <typename Node, typename Visit>
void ForEachBelow(Node& root, Visit visit) {
    for (Node* node = root.m_firstChild; node != nullptr;) {
        visit(*node);
        if (node->m_firstChild != nullptr) {
            node = node->m_firstChild;
            continue;
        }
        while (node != &root && node->m_next == nullptr) {
            node = node->m_parent;
        }
        node = node == &root ? nullptr : node->m_next;
    }
}

// Whether a directory's listing shows that it holds no folder by that name: none at all,
// or an entry that is no folder and no link (through which a scan may not have gone).
bool ListsNoFolder(const CDirNode& directory, const std::string& name) {
    if (!directory.m_listed) {
        return false;
    }
    const platform::DirectoryListing::Entry* entry = directory.m_listing.Find(name);
    return entry == nullptr ||
           (entry->type != DT_DIR && entry->type != DT_LNK && entry->type != DT_UNKNOWN);
}

} // namespace

void NoteOneSidedFolders(const CDirNode& newTree, const CDirNode& oldTree,
                         const platform::PatternList& patterns, RunHost& host) {
    MatchFolders(
        newTree, oldTree, [](const CDirNode&, const CDirNode&) {},
        [&](Side side, const CDirNode& folder, const CDirNode&) {
            if (!patterns.Names(folder.m_name)) {
                return;
            }
            std::string relPath = "/" + folder.GetRelativePath();
            relPath.pop_back();
            host.NoteOddEntry({side, std::move(relPath), OddType::Directory});
        });
}

void PairFolders(CDirNode& newTree, CDirNode& oldTree) {
    MatchFolders(
        newTree, oldTree,
        [](CDirNode& newNode, CDirNode& oldNode) {
            newNode.m_counterpart = &oldNode;
            oldNode.m_counterpart = &newNode;
        },
        [](Side, CDirNode& folder, const CDirNode& otherParent) {
            if (ListsNoFolder(otherParent, folder.m_name)) {
                folder.m_otherLacks = true;
                ForEachBelow(folder, [](CDirNode& node) { node.m_otherLacks = true; });
            }
        });
}

void ListUnenterableFolders(const CDirNode& newTree, const CDirNode& oldTree, RunResult& result) {
    std::unordered_set<std::string> listed;
    for (const CDirNode* root : {&newTree, &oldTree}) {
        ForEachBelow(*root, [&](const CDirNode& node) {
            if (node.m_unenterable && listed.insert("/" + node.GetRelativePath()).second) {
                result.Add(ResultKind::Unreadable, "/" + node.GetRelativePath());
            }
        });
    }
}

} // namespace engine
