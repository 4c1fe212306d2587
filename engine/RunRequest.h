#pragma once

#include "engine/Side.h"
#include "linediff/LineOptions.h"

#include <string>
#include <vector>

namespace engine {

// What one comparison run compares: the roots by side (new, old, and the merge root when
// one is set; normalised, accepted by the start checks), the pattern list, how many
// threads read and compare files (0 chooses from the machine and the disks), and which
// differences between text files count.
struct RunRequest {
    std::vector<std::string> roots;
    std::vector<std::string> patterns;
    unsigned jobs = 0;
    // Text files that differ only in their line ends (CR LF against LF) count as the same.
    bool ignoreLineEnds = false;
    // Text files whose lines differ only in what these leave out (white space, its
    // amount, case, blank lines) count as the same; their line ends do not count here.
    linediff::LineOptions lineOptions{};
    // Deleted and added files that are the same file moved are listed as pairs: equal
    // ones, and similar ones with at least this share of common lines (percent).
    bool findMoves = false;
    unsigned moveSimilarity = 50;
    // A changed file that is an archive on both sides is compared member by member, its
    // members listed below its path (/dist/app.zip/lib/a.js).
    bool compareInsideArchives = false;

    const std::string& Root(Side side) const { return RootOf(roots, side); }
    bool HasMerge() const { return roots.size() > Index(Side::Merge); }

    bool operator==(const RunRequest&) const = default;
};

} // namespace engine
