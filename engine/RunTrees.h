#pragma once

#include "engine/Side.h"
#include "treesource/ArchiveSource.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// The archives a run reads, each side's by the path of the run it stands at ("" for an
// archive that is a root, "/dist/app.zip" for one within the trees), kept for the whole
// run: an archive within one is read out of it, and the search for moved files reads
// their members.
class RunTrees {
public:
    // Keeps the archive that stands at a path of the run on a side.
    const treesource::ArchiveSource& Keep(Side side, std::string at,
                                          std::unique_ptr<treesource::ArchiveSource> tree);

    // Where a path of the run lies when it leads into an archive kept: the innermost one,
    // the path in its tree, and how many archives deep it lies (1 for one of the disk).
    struct Place {
        const treesource::ArchiveSource* archive = nullptr;
        std::string member;
        size_t depth = 0;
    };
    std::optional<Place> Find(Side side, const std::string& path) const;

private:
    struct Kept {
        std::unique_ptr<treesource::ArchiveSource> tree;
        size_t depth = 0;
    };
    std::map<std::string, Kept> m_kept[kTwoSides];
};

} // namespace engine
