#pragma once

#include <string>

namespace engine {

// The step of a run that a progress report comes from: the run's start (nothing found
// yet), the directory scan of either tree, the search for new and changed files in the
// new tree, the search for deleted files in the old tree, and the search for moved files
// among the added and the deleted ones.
enum class RunPass { Starting, Scan, NewAndChanged, Deleted, Moved };

// Where a run is: the pass and the path it is at (the full path of the directory being
// scanned, the relative path of the file of a later pass, empty at the start). The hosts
// word it for their users.
struct Progress {
    RunPass pass = RunPass::Starting;
    std::string path;

    bool operator==(const Progress&) const = default;
};

} // namespace engine
