/*
 * Stores the archives read for each side by path and finds the innermost one a path leads into.
 * Keep takes the depth from Find, so an outer archive must be kept before those inside it.
 */
#include "engine/RunTrees.h"

namespace engine {

const treesource::ArchiveSource& RunTrees::Keep(Side side, std::string at,
                                                std::unique_ptr<treesource::ArchiveSource> tree) {
    const std::optional<Place> within = Find(side, at);
    Kept& kept = m_kept[Index(side)][std::move(at)];
    kept.tree = std::move(tree);
    kept.depth = within ? within->depth + 1 : 1;
    return *kept.tree;
}

std::optional<RunTrees::Place> RunTrees::Find(Side side, const std::string& path) const {
    const std::map<std::string, Kept>& kept = m_kept[Index(side)];
    // The longest path kept that the path runs through is the innermost archive.
    for (size_t slash = path.rfind('/'); slash != std::string::npos;
         slash = slash == 0 ? std::string::npos : path.rfind('/', slash - 1)) {
        // For "/dist/app.zip/lib/a.js", "/dist/app.zip/lib" is tried first, then "/dist/app.zip",
        // leaving "lib/a.js" as member.
        const auto found = kept.find(path.substr(0, slash));
        if (found != kept.end()) {
            return Place{found->second.tree.get(), path.substr(slash + 1), found->second.depth};
        }
    }
    return std::nullopt;
}

} // namespace engine
