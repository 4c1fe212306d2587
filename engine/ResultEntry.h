#pragma once

#include "engine/MergeState.h"

#include <string>

namespace engine {

// Which result set a listed file belongs to.
// Unreadable: there, in either tree, but it could not be read, so that what it is is not
// known.
enum class ResultKind { Changed, Added, Deleted, Unreadable };

// The tag the report shows before the path (the result list words its own): "[変更] ", "[追加] ",
// "[削除] ", "[不可] ", seven bytes, the last a space.
const char* ResultTag(ResultKind kind);

// One entry of the result list as the commands on it need it, with what the merge tree
// holds for it when the run had a merge root.
struct ResultEntry {
    ResultKind kind;
    std::string relPath;
    MergeFact merge = {};
};

} // namespace engine
