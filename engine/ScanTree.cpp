#include "engine/CDirNode.h"
#include "engine/RunHost.h"
#include "platform/FileFind.h"

#include <cerrno>
#include <optional>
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
void AddSubdirectories(CDirNode* node, const std::string& path, RunHost& host,
                       const platform::PatternList& patterns, Ancestors& ancestors,
                       std::optional<platform::FileId>& searched) {
    platform::FileFind find;
    bool more = find.FindFile(path + "/*");
    // A directory that is there but cannot be read is trouble; one that vanished is not.
    if (const int error = find.Error(); error != 0 && error != ENOENT && error != ENOTDIR) {
        host.NoteTrouble(path, error);
    }
    searched = find.SearchedDirectory();
    if (searched) {
        ancestors.insert(*searched);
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
                continue;
            }
        }
        node->AddChild(name);
    }
}

} // namespace

// Pre-order without recursion: path grows by one component on the way down and is cut
// back to the remembered sizes on the way up.
void CDirNode::ScanTree(std::string path, RunHost& host, const platform::PatternList& patterns) {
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
            AddSubdirectories(node, path, host, patterns, ancestors, ids.back());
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

} // namespace engine
