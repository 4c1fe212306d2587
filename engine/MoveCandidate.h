#pragma once

#include "engine/ReaderPool.h"
#include "treesource/TreeSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace treesource {
class ArchiveSource;
}

namespace engine {

// What the search for moved files knows of one file found on one side only. It is the
// job of a reader thread while it is read.
struct MoveCandidate : ReaderPool::Job {
    std::string path; // the full path
    std::string relPath;
    // For a member of an archive the run has read: the archive, and its path in it.
    const treesource::ArchiveSource* archive = nullptr;
    std::string member;
    // Set once read: whether it is a file with bytes in it (empty files are never paired:
    // every empty file is equal to every other), and its size.
    bool usable = false;
    uint64_t size = 0;
    // The bytes' hash, once read (equal bytes give equal hashes).
    bool hashed = false;
    uint64_t contentHash = 0;
    // Set for a text file of at most kMostSimilarBytes: its lines, as hashes of their text
    // without the line end, in order and (once it may be paired) sorted.
    bool hasLines = false;
    std::vector<uint64_t> lines;
    std::vector<uint64_t> sortedLines;
};

// Larger files, and files with a NUL byte among their first 8 KiB, are paired only with
// a file of the same bytes.
inline constexpr uint64_t kMostSimilarBytes = uint64_t(64) << 20;

// Opens the file: its size and, when it is at most kMostSimilarBytes, its hash and (when
// withLines and it is text) its lines. A larger file is only sized, to be hashed by
// HashLargeCandidate once a file of its size is known on the other side. Not usable when
// it does not open, is empty or cannot be read.
void ReadCandidate(MoveCandidate& candidate, bool withLines);
void HashLargeCandidate(MoveCandidate& candidate);

// The candidates that are members of one archive, read in one more pass over it.
struct MemberPass : ReaderPool::Job {
    const treesource::ArchiveSource* archive = nullptr;
    std::vector<MoveCandidate*> files;
};

// The same for the members of an archive, from their bytes as they stream by in one pass
// over it: one of any size is hashed at once, as it cannot be read again cheaply. False
// when goOn, asked before each member, said to stop.
bool ReadMemberCandidates(MemberPass& pass, bool withLines, const std::function<bool()>& goOn);

} // namespace engine
