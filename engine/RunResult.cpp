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
    case ResultKind::Moved: // pairs, not paths: moved
        break;
    }
    return unreadable;
}

std::vector<std::string>& RunResult::Paths(ResultKind kind) {
    return const_cast<std::vector<std::string>&>(std::as_const(*this).Paths(kind));
}

bool RunResult::NoEntries() const {
    return moved.empty() &&
           std::all_of(std::begin(kResultKinds), std::end(kResultKinds),
                       [this](ResultKind kind) { return Paths(kind).empty(); });
}

std::vector<ResultEntry> RunResult::Entries() const {
    std::vector<ResultEntry> entries;
    size_t count = moved.size();
    for (ResultKind kind : kResultKinds) {
        count += Paths(kind).size();
    }
    entries.reserve(count);
    for (ResultKind kind : kResultKinds) {
        for (const std::string& path : Paths(kind)) {
            entries.push_back({kind, path, {}, 0});
        }
        if (kind == ResultKind::Changed) {
            for (const MovedFile& move : moved) {
                entries.push_back({ResultKind::Moved, move.path, move.from, move.similarity});
            }
        }
    }
    return entries;
}

} // namespace engine
