#pragma once

#include "engine/RunHost.h"
#include "engine/RunResult.h"
#include "engine/RunTrees.h"

#include <string>
#include <vector>

namespace engine {

// The search for moved files, run after the passes on the files they found on one side
// only. A deleted and an added file are one file moved:
// - when their bytes are equal (among several equal candidates the one with the same
//   file name wins, then the one whose folder is nearest);
// - else, for text files of at most kMostSimilarBytes, when the lines they have in common
//   (in order) are at least similarity percent of the longer file's lines; the most
//   similar pairs are taken first.
// Each file is in at most one pair; empty files are in none. The files are read by
// reader threads (as the passes' files are), the members of the archives kept in trees in one
// more pass over each archive; each reports its progress in turn, and a stop or a quit
// request ends the search without pairs. The pairs come in the order of added.
std::vector<MovedFile> FindMoves(const std::string& newRoot, const std::string& oldRoot,
                                 const std::vector<std::string>& added,
                                 const std::vector<std::string>& deleted, unsigned similarity,
                                 unsigned readers, RunHost& host, const RunTrees& trees);

// What the merge tree holds for a moved file, from what it holds at the old path (as for
// the deleted file: untouched when it is the old file, taken when it is absent, both when
// it differs) and at the new path (as for the added file: taken when it is the new file,
// missing when absent, both when it differs). The user's copy has not moved yet, so the
// old path counts, and only a copy absent there is looked for at the new path.
MergeFact MovedMergeFact(MergeFact atOldPath, MergeFact atNewPath);

// Lists the pairs as moved files, each with its merge fact when the run has a merge root,
// and takes their files out of the added and the deleted ones (every time they stand
// there, with their merge facts).
void TakeMoves(RunResult& result, std::vector<MovedFile> moves);

} // namespace engine
