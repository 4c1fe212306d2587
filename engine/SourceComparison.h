#pragma once

#include "engine/RunHost.h"
#include "engine/RunTrees.h"
#include "treesource/TreeSource.h"

namespace engine {

// Whether a run's new or old root is an archive, which only the tree source comparison
// reads.
bool ComparesArchives(const RunRequest& request);

// The comparison of two trees read through their sources (a folder or an archive on
// each side), with the groups, the walk order and the odd entries of the folder
// comparison: pass 2 walks the new tree (each folder's files pattern by pattern, then its
// subfolders), pass 3 the old one. Files are told apart by size and then by the digests
// of their bytes. An archive's links to folders are not entered. The odd entries and the
// progress name paths below at, where the trees stand among the paths of the run.
RunResult CompareSources(const RunRequest& request, RunHost& host,
                         const treesource::TreeSource& newTree,
                         const treesource::TreeSource& oldTree,
                         const std::string& at = std::string());

// How many archives deep an archive within archives is still compared by its members
// (with compareInsideArchives); deeper ones are compared by their bytes.
inline constexpr size_t kMostArchiveDepth = 4;

// The same on the request's roots, each opened as its kind says, an archive kept in
// trees; what an archive could not read, and the names it holds twice, are noted to host.
RunResult CompareSources(const RunRequest& request, RunHost& host, RunTrees& trees);

// Replaces each changed file of result that is an archive on both sides (a file of the
// disk, or a member of an archive kept in trees) by what its members give, listed below
// its path at the end of their groups, and so again for the archives among its changed
// members, up to kMostArchiveDepth archives deep. Each archive compared is kept in trees.
void CompareInsideArchives(RunResult& result, const RunRequest& request, RunHost& host,
                           RunTrees& trees);

} // namespace engine
