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
    return const_cast<std::vector<std::string>&>(std::as_const(*this).Paths(kind));
}

const std::vector<MergeFact>& RunResult::MergeFacts(ResultKind kind) const {
    return m_merge[static_cast<size_t>(kind)];
}

MergeFact RunResult::MergeOf(ResultKind kind, size_t index) const {
    const std::vector<MergeFact>& facts = MergeFacts(kind);
    return index < facts.size() ? facts[index] : MergeFact();
}

void RunResult::Add(ResultKind kind, const std::string& path, MergeFact merge) {
    Paths(kind).push_back(path);
    if (HasMerge()) {
        m_merge[static_cast<size_t>(kind)].push_back(merge);
    }
}

bool RunResult::NoEntries() const {
    return std::all_of(std::begin(kResultKinds), std::end(kResultKinds),
                       [this](ResultKind kind) { return Paths(kind).empty(); });
}

} // namespace engine
