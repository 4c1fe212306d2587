/*
 * Builds a folder tree from a flat list of result entries and keeps a filtered view of it. The
 * constructor makes the nodes, sorts the children, counts all entries per folder and then shows
 * every row; no node is added or moved afterwards, so an index into m_nodes serves as a node's
 * lasting id. Show can be called again with other rows and rebuilds only the shown state.
 * MarkOneSidedFolders works from the counts of all entries, so what is shown has no effect on it.
 */
#include "engine/ResultTree.h"

#include <sys/stat.h>

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

bool IsDirectory(const std::string& path) {
    struct stat facts{};
    return ::stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

uint32_t Total(const ResultTree::Counts& counts) {
    return std::accumulate(counts.begin(), counts.end(), uint32_t{0});
}

uint32_t Of(const ResultTree::Counts& counts, ResultKind kind) {
    return counts[static_cast<size_t>(kind)];
}

} // namespace

// The keys of the folder map are views into the entries' paths, which outlive the build.
ResultTree::ResultTree(const std::vector<ResultEntry>& entries) : m_nodes(1) {
    std::unordered_map<std::string_view, int> folders;
    m_leafOfEntry.reserve(entries.size());
    m_kindOfEntry.reserve(entries.size());
    std::string_view lastKey;
    int lastFolder = kRoot;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string_view path = entries[i].relPath;
        const size_t slash = path.rfind('/');
        const size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
        const std::string_view key = path.substr(0, nameAt);
        // Entries of one folder mostly come one after the other.
        if (i == 0 || key != lastKey) {
            lastFolder = FolderNode(key, folders);
            lastKey = key;
        }
        Node leaf;
        leaf.name = std::string(path.substr(nameAt));
        leaf.parent = lastFolder;
        leaf.entry = static_cast<int>(i);
        // The leaf's id is the size of m_nodes before the leaf is added, so both uses of it must
        // come before the push_back.
        m_nodes[static_cast<size_t>(lastFolder)].children.push_back(static_cast<int>(m_nodes.size()));
        m_leafOfEntry.push_back(static_cast<int>(m_nodes.size()));
        m_kindOfEntry.push_back(entries[i].kind);
        m_nodes.push_back(std::move(leaf));
    }
    SortChildren();
    std::vector<int> all(entries.size());
    std::iota(all.begin(), all.end(), 0);
    Count(all, m_allCounts);
    Show(all);
}

// key: the folder's path with its trailing "/"; "/" and "" are the root.
int ResultTree::FolderNode(std::string_view key,
                           std::unordered_map<std::string_view, int>& folders) {
    if (key.size() <= 1) {
        return kRoot;
    }
    if (auto known = folders.find(key); known != folders.end()) {
        return known->second;
    }
    // For "/src/lib/" the search starts at index 7, just before the closing slash, and finds the
    // slash at 4: the parent key is "/src/" and the name "lib". For "src/" it finds none, and the
    // parent is the root.
    const size_t parentEnd = key.rfind('/', key.size() - 2);
    const std::string_view parentKey =
        parentEnd == std::string_view::npos ? std::string_view() : key.substr(0, parentEnd + 1);
    // The recursion may append missing ancestors to m_nodes, so this folder's id can be taken only
    // after it returns.
    const int parent = FolderNode(parentKey, folders);
    Node folder;
    folder.name = std::string(key.substr(parentKey.size(), key.size() - parentKey.size() - 1));
    folder.parent = parent;
    const int id = static_cast<int>(m_nodes.size());
    m_nodes[static_cast<size_t>(parent)].children.push_back(id);
    m_nodes.push_back(std::move(folder));
    folders.emplace(key, id);
    return id;
}

void ResultTree::SortChildren() {
    const auto before = [this](int a, int b) {
        const Node& x = At(a);
        const Node& y = At(b);
        if ((x.entry < 0) != (y.entry < 0)) {
            return x.entry < 0;
        }
        return x.name < y.name;
    };
    for (Node& node : m_nodes) {
        // Two files of the same name compare equal, and the stable sort leaves them in the order
        // of their entries.
        std::stable_sort(node.children.begin(), node.children.end(), before);
    }
}

void ResultTree::Count(const std::vector<int>& rows, std::vector<Counts>& counts) const {
    counts.assign(m_nodes.size(), Counts{});
    for (int row : rows) {
        const size_t kind = static_cast<size_t>(m_kindOfEntry[static_cast<size_t>(row)]);
        // Starts at the leaf's parent and ends after the root, whose parent is -1: "/src/lib/a.c"
        // adds one to lib, to src and to the root, while the leaf's own counts stay 0.
        for (int node = At(NodeOfEntry(row)).parent; node >= 0; node = At(node).parent) {
            ++counts[static_cast<size_t>(node)][kind];
        }
    }
}

void ResultTree::Show(const std::vector<int>& rows) {
    // The counts must be ready before the loop over the folders, which reads from them whether a
    // subfolder is visible.
    Count(rows, m_shownCounts);
    m_entryShown.assign(m_leafOfEntry.size(), 0);
    for (int row : rows) {
        m_entryShown[static_cast<size_t>(row)] = 1;
    }
    // A resize, not an assign, so that the inner vectors keep their memory from one call to the
    // next; the loop clears each.
    m_shownChildren.resize(m_nodes.size());
    m_shownRow.assign(m_nodes.size(), -1);
    m_shownRow[kRoot] = 0;
    for (size_t folder = 0; folder < m_nodes.size(); ++folder) {
        std::vector<int>& shown = m_shownChildren[folder];
        shown.clear();
        for (int child : m_nodes[folder].children) {
            const Node& node = At(child);
            const bool visible = node.entry >= 0 ? m_entryShown[static_cast<size_t>(node.entry)] != 0
                                                 : Total(ShownCounts(child)) > 0;
            if (visible) {
                m_shownRow[static_cast<size_t>(child)] = static_cast<int>(shown.size());
                shown.push_back(child);
            }
        }
    }
}

std::string ResultTree::FolderPath(int node) const {
    std::vector<int> chain;
    for (int at = node; at > kRoot; at = At(at).parent) {
        chain.push_back(at);
    }
    std::string path = "/";
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        path += At(*at).name;
        path += '/';
    }
    return path;
}

std::vector<int> ResultTree::ShownEntriesBelow(int node) const {
    std::vector<int> entries;
    std::vector<int> pending{node};
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        if (!IsFolder(at)) {
            if (m_entryShown[static_cast<size_t>(At(at).entry)]) {
                entries.push_back(At(at).entry);
            }
            continue;
        }
        const std::vector<int>& children = ShownChildren(at);
        // Pushed in reverse so that the first child is popped first: children 4 and 7 go on as 7,
        // 4, and everything below 4 is done before 7 is reached.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return entries;
}

void ResultTree::MarkOneSidedFolders(const std::string& newRoot, const std::string& oldRoot) {
    MarkBelow(kRoot, newRoot, oldRoot);
}

void ResultTree::MarkBelow(int folder, const std::string& newRoot, const std::string& oldRoot) {
    for (int child : At(folder).children) {
        if (!IsFolder(child)) {
            continue;
        }
        Node& node = m_nodes[static_cast<size_t>(child)];
        const Counts& counts = m_allCounts[static_cast<size_t>(child)];
        // A folder exists only on the path of some entry, so total is at least 1. With 3 added and
        // 1 moved, newOnly equals the total of 4 and the old root is asked; one changed file more
        // makes the total 5, and the folder stays Both.
        const uint32_t newOnly = Of(counts, ResultKind::Added) + Of(counts, ResultKind::Moved);
        const uint32_t total = Total(counts);
        if (At(folder).side != FolderSide::Both) {
            node.side = At(folder).side;
        } else if (newOnly == total && !IsDirectory(oldRoot + FolderPath(child))) {
            node.side = FolderSide::NewOnly;
        } else if (Of(counts, ResultKind::Deleted) == total &&
                   !IsDirectory(newRoot + FolderPath(child))) {
            node.side = FolderSide::OldOnly;
        }
        MarkBelow(child, newRoot, oldRoot);
    }
}

} // namespace engine
