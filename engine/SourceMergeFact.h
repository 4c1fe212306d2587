#pragma once

#include "engine/MergeState.h"
#include "engine/Side.h"
#include "treesource/FolderSource.h"

#include <string>

namespace engine {

// What the merge tree (a folder) holds for a file of a run read through tree sources: the
// merge file's digest, worked out once, against the old file's and then the new file's
// (an archive's digests are known already), under the run's rule for line ends.
class SourceMergeFact {
public:
    SourceMergeFact(const std::string& mergeRoot, bool ignoreLineEnds);

    // The merge fact of path (relative, without a leading "/"); newTree or oldTree is
    // null for the side the listed file lacks. For an unreadable fact, troubleSide says
    // whose file could not be read.
    MergeFact Of(const std::string& path, const treesource::TreeSource* newTree,
                 const treesource::TreeSource* oldTree, Side& troubleSide) const;

private:
    treesource::FolderSource m_merge;
    bool m_ignoreLineEnds;
};

} // namespace engine
