#pragma once

#include "engine/RunHost.h"
#include "treesource/TreeSource.h"

namespace engine {

// Whether a run's new or old root is an archive, which only the tree source comparison
// reads.
bool ComparesArchives(const RunRequest& request);

// The comparison of two trees read through their sources (a folder or an archive on
// each side), with the groups, the walk order and the odd entries of the folder
// comparison: pass 2 walks the new tree (each folder's files pattern by pattern, then its
// subfolders), pass 3 the old one. Files are told apart by size and then by the digests
// of their bytes. An archive's links to folders are not entered.
RunResult CompareSources(const RunRequest& request, RunHost& host,
                         const treesource::TreeSource& newTree,
                         const treesource::TreeSource& oldTree);

// The same on the request's roots, each opened as its kind says; what an archive could
// not read, and the names it holds twice, are noted to host.
RunResult CompareSources(const RunRequest& request, RunHost& host);

// Replaces each changed file of result that is an archive on both sides by what its
// members give, listed below its path, at the end of their groups. Archives within them
// are compared by their bytes.
void CompareInsideArchives(RunResult& result, const RunRequest& request, RunHost& host);

} // namespace engine
