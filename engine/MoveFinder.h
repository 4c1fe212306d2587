#pragma once

#include "engine/RunHost.h"
#include "engine/RunResult.h"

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
// readers threads (as the passes read); each reports its progress in turn, and a stop or
// a quit request ends the search without pairs. The pairs come in the order of added.
std::vector<MovedFile> FindMoves(const std::string& newRoot, const std::string& oldRoot,
                                 const std::vector<std::string>& added,
                                 const std::vector<std::string>& deleted, unsigned similarity,
                                 unsigned readers, RunHost& host);

// Lists the pairs as moved files and takes their files out of the added and the deleted
// ones (every time they stand there).
void TakeMoves(RunResult& result, std::vector<MovedFile> moves);

} // namespace engine
