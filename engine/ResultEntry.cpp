/*
 * Gives each result kind its fixed tag as a string literal, so callers may keep the pointer and
 * free nothing.
 */
#include "engine/ResultEntry.h"

namespace engine {

const char* ResultTag(ResultKind kind) {
    switch (kind) {
    case ResultKind::Changed:
        return "[変更] ";
    case ResultKind::Added:
        return "[追加] ";
    case ResultKind::Deleted:
        return "[削除] ";
    case ResultKind::Unreadable:
        return "[不可] ";
    case ResultKind::Moved:
        return "[移動] ";
    }
    return "";
}

} // namespace engine
