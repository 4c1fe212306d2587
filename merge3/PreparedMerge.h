#pragma once

#include "merge3/MergeFiles.h"
#include "merge3/ThreeWayMerge.h"

#include <memory>

namespace merge3 {

// Three files read and merged, or why they could not be: what the command line writes
// and the merge view shows, made on any thread.
struct PreparedMerge {
    MergePaths paths;
    std::unique_ptr<MergeFiles> files = std::make_unique<MergeFiles>();
    MergeResult result;
    LoadFailure failure;
    bool outOfMemory = false; // the files were read, but their merge did not fit

    bool Ready() const { return failure.kind == LoadFailure::Kind::None && !outOfMemory; }
};

PreparedMerge PrepareMerge(MergePaths paths);

} // namespace merge3
