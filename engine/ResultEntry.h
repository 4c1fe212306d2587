#pragma once

#include <string>

// Which result set a listed file belongs to.
enum class ResultKind { Changed, Added, Deleted };

// One entry of the result list as the commands on it need it.
struct ResultEntry {
    ResultKind kind;
    std::string relPath;
};
