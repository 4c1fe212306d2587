#pragma once

#include "merge3/MergeFiles.h"
#include "merge3/ThreeWayMerge.h"
#include "platform/MergeCopy.h"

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
    // The merge file as it stood before it was read: a save over it checks that it still
    // does, so that nothing written there since is overwritten.
    platform::MergeFileState mergeState;

    bool Ready() const { return failure.kind == LoadFailure::Kind::None && !outOfMemory; }
};

PreparedMerge PrepareMerge(MergePaths paths);
// The same with the files read by read instead of from the disk (LoadMergeFiles).
PreparedMerge PrepareMergeWith(MergePaths paths, const ReadMergeFile& read);

} // namespace merge3
