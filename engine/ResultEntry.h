#pragma once

#include "engine/MergeState.h"

#include <string>

namespace engine {

// Which result set a listed file belongs to.
// Unreadable: there, in either tree, but it could not be read, so that what it is is not
// known. Moved: a file of the old tree found again, equal or similar, at another path of
// the new tree (only when the run looked for such pairs).
enum class ResultKind { Changed, Added, Deleted, Unreadable, Moved };

// The tag the report shows before the path (the result list words its own): "[変更] ", "[追加] ",
// "[削除] ", "[不可] ", "[移動] ", seven bytes, the last a space.
const char* ResultTag(ResultKind kind);

// One entry of the result list as the commands on it need it, with what the merge tree
// holds for it when the run had a merge root. A moved file's relPath is its path in the
// new tree; fromPath is its path in the old tree and similarity the share of its lines
// that the two have in common, in percent (100: the same bytes).
struct ResultEntry {
    ResultKind kind;
    std::string relPath;
    MergeFact merge = {};
    std::string fromPath = {};
    unsigned similarity = 0;
};

} // namespace engine
