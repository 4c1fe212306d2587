#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

// The files one file may share a given share of its lines with, found without looking at
// every pair: each line is a token (its hash and which occurrence of that line in the
// file it is), and the tokens of every file are ordered alike, the rarest first. Two
// files with at least t tokens in common share one among the first n - t + 1 tokens of
// each (n its own count), so only those are indexed and looked up: a pair with enough
// lines in common is never missed, and files of rare lines meet few others.
class SharedLinesIndex {
public:
    // files: the sorted line hashes of each file to be found; probes: those of each file
    // to find them for; similarity: the least share of common lines, in percent, above 0.
    SharedLinesIndex(const std::vector<std::span<const uint64_t>>& files,
                     const std::vector<std::span<const uint64_t>>& probes, unsigned similarity);

    // The indices of files (in their order) that may have at least similarity percent of
    // the lines of probes[probe] in common with it.
    std::vector<uint32_t> Candidates(size_t probe) const;

private:
    std::vector<std::pair<uint64_t, uint32_t>> m_files; // token, a file it begins; sorted
    std::vector<std::vector<uint64_t>> m_probePrefixes; // the first tokens of each probe
};

} // namespace engine
