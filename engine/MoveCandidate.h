#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the search for moved files knows of one file found on one side only.
struct MoveCandidate {
    std::string relPath;
    uint64_t size = 0;
    // The bytes' hash, once read (equal bytes give equal hashes).
    bool hashed = false;
    uint64_t contentHash = 0;
    // Set for a text file of at most kMostSimilarBytes: its lines, as hashes of their text
    // without the line end, in order and sorted.
    bool hasLines = false;
    std::vector<uint64_t> lines;
    std::vector<uint64_t> sortedLines;
};

// Larger files, and files with a NUL byte among their first 8 KiB, are paired only with
// a file of the same bytes.
inline constexpr uint64_t kMostSimilarBytes = uint64_t(64) << 20;

// Whether the file at path opens as a regular file with bytes in it; its size into
// candidate. Empty files are never paired: every empty file is equal to every other.
bool SizeCandidate(const std::string& path, MoveCandidate& candidate);

// Reads the file at path: its hash and, when withLines and it is text of at most
// kMostSimilarBytes, its lines. False when it cannot be read or its size changed.
bool ReadCandidate(const std::string& path, bool withLines, MoveCandidate& candidate);

} // namespace engine
