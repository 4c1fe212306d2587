#pragma once

#include "merge3/MergeBlock.h"
#include "merge3/MergeFiles.h"
#include "merge3/SideChanges.h"

#include <cstdint>
#include <vector>

namespace merge3 {

// A three-way merge: the change from the old file to the new one (the release) merged into
// the merge copy (the user's copy of the old file), as blocks in the order of the files.
struct MergeResult {
    std::vector<MergeBlock> blocks;
    uint32_t conflicts = 0; // blocks of kind Conflict
};

// The blocks of the changes of both sides against the old file (ChangesFromOld). A change
// of one side that overlaps or touches a change of the other (also two put in at the same
// place) makes one block with it, and with every further change that overlaps or touches
// that block: the block holds both sides' lines over the old lines of all of them, and is
// a conflict unless both sides' lines are the same. A change that meets none of the
// other side's is taken as it is.
MergeResult MergeChanges(const std::vector<SideChange>& toNew,
                         const std::vector<SideChange>& toMerge, const MergeFiles& files);

// Both alignments (old against new, old against merge) and their merge. The lists are lent
// to the line engine in turn and come back as they were.
MergeResult ThreeWayMerge(MergeFiles& files);

} // namespace merge3
