#pragma once

#include <string>
#include <vector>

namespace engine {

// What one comparison run compares: the two roots (normalised, accepted by the start
// checks), the pattern list, how many threads read and compare files (0 chooses from the
// machine and the disks), and whether line ends count.
struct RunRequest {
    std::string newRoot;
    std::string oldRoot;
    std::vector<std::string> patterns;
    unsigned jobs = 0;
    // Text files that differ only in their line ends (CR LF against LF) count as the same.
    bool ignoreLineEnds = false;

    bool operator==(const RunRequest&) const = default;
};

} // namespace engine
