#pragma once

#include "merge3/BlockResult.h"
#include "merge3/MergeFiles.h"
#include "merge3/ThreeWayMerge.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace merge3 {

// The names a conflict block gives its sides, the files' paths as given by default.
struct MergeLabels {
    std::string newLabel;
    std::string oldLabel;
    std::string mergeLabel;
};

// The merged file, given to put piece by piece: the lines each block takes, and every
// conflict as git merge-file --diff3 writes it:
//
//     <<<<<<< MERGE-LABEL
//     the merge copy's lines
//     ||||||| OLD-LABEL
//     the old lines
//     =======
//     the new lines
//     >>>>>>> NEW-LABEL
//
// The marker lines end as the merge copy's lines around them do (CR LF or LF), and a side
// whose last line has no line feed gets one before the next marker. A conflict that
// resolutions (one for each conflict, in their order; all open when empty) resolve takes
// the lines chosen instead, a line end put between two sides where the first lacks one.
void PutMergedText(const MergeFiles& files, const MergeResult& result, const MergeLabels& labels,
                   const std::function<void(std::string_view)>& put,
                   std::span<const Resolution> resolutions = {});

std::string MergedText(const MergeFiles& files, const MergeResult& result,
                       const MergeLabels& labels, std::span<const Resolution> resolutions = {});

} // namespace merge3
