#pragma once

#include "engine/ContentRule.h"
#include "engine/MergeState.h"
#include "engine/Side.h"
#include "treesource/FolderSource.h"

#include <optional>
#include <string>

namespace engine {

// What the merge tree (a folder) holds for a file of a run read through tree sources: the
// merge file's digest, worked out once, against the old file's and then the new file's
// (an archive's digests are known already), under the run's content rule: where the line
// options leave digests that differ undecided, the two files are read whole and compared
// as lines.
class SourceMergeFact {
public:
    SourceMergeFact(const std::string& mergeRoot, const ContentRule& rule);

    // The merge fact of path (relative, without a leading "/"); newTree or oldTree is
    // null for the side the listed file lacks. For an unreadable fact, troubleSide says
    // whose file could not be read.
    MergeFact Of(const std::string& path, const treesource::TreeSource* newTree,
                 const treesource::TreeSource* oldTree, Side& troubleSide) const;

private:
    // Whether the merge file (its bytes read into mergeBytes the first time) is the same
    // as path's file of tree under the line options; error set, and mergeFailed when it
    // was the merge file, when one cannot be read.
    bool SameAsLines(const std::string& path, const treesource::TreeSource& tree,
                     std::optional<std::string>& mergeBytes, int& error, bool& mergeFailed) const;

    treesource::FolderSource m_merge;
    ContentRule m_rule;
};

} // namespace engine
