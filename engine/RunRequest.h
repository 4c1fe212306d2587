#pragma once

#include <string>
#include <vector>

// What one comparison run compares: the two roots (normalised, accepted by the start
// checks), the pattern list, and how many threads read and compare files (0 chooses from
// the machine and the disks).
struct RunRequest {
    std::string newRoot;
    std::string oldRoot;
    std::vector<std::string> patterns;
    unsigned jobs = 0;

    bool operator==(const RunRequest&) const = default;
};
