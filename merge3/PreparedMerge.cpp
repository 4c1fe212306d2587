/*
 * Runs the load and then the merge, and turns a failure of either into a field of the result.
 */
#include "merge3/PreparedMerge.h"

#include <new>

namespace merge3 {

PreparedMerge PrepareMerge(MergePaths paths) {
    return PrepareMergeWith(std::move(paths), {});
}

PreparedMerge PrepareMergeWith(MergePaths paths, const ReadMergeFile& read) {
    PreparedMerge prepared;
    prepared.paths = std::move(paths);
    prepared.mergeState = platform::MergeFileStateOf(prepared.paths.mergeFile);
    prepared.failure = LoadMergeFiles(prepared.paths, *prepared.files, read);
    if (prepared.failure.kind != LoadFailure::Kind::None) {
        return prepared;
    }
    try {
        // A failed allocation on the merge's own thread is rethrown on this one, so this catch
        // covers both alignments.
        prepared.result = ThreeWayMerge(*prepared.files);
    } catch (const std::bad_alloc&) {
        prepared.outOfMemory = true;
    }
    return prepared;
}

} // namespace merge3
