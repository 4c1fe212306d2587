#pragma once

#include <string>

// Which result set a listed file belongs to.
enum class ResultKind { Changed, Added, Deleted };

// The tag the report shows before the path (the result list words its own): "[変更] ", "[追加] ",
// "[削除] ", seven bytes, the last a space.
const char* ResultTag(ResultKind kind);

// One entry of the result list as the commands on it need it.
struct ResultEntry {
    ResultKind kind;
    std::string relPath;
};
