/*
 * Picks the path list for a result kind, so that callers can loop over kResultKinds instead of
 * naming each list.
 */
#include "engine/RunResult.h"

#include <algorithm>
#include <utility>

namespace engine {

const std::vector<std::string>& RunResult::Paths(ResultKind kind) const {
    switch (kind) {
    case ResultKind::Changed:
        return changed;
    case ResultKind::Added:
        return added;
    case ResultKind::Deleted:
        return deleted;
    case ResultKind::Unreadable:
        break;
    }
    return unreadable;
}

std::vector<std::string>& RunResult::Paths(ResultKind kind) {
    // The object is not const here, so casting away the const that as_const added is allowed.
    return const_cast<std::vector<std::string>&>(std::as_const(*this).Paths(kind));
}

bool RunResult::NoEntries() const {
    return std::all_of(std::begin(kResultKinds), std::end(kResultKinds),
                       [this](ResultKind kind) { return Paths(kind).empty(); });
}

} // namespace engine
