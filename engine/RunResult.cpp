/*
 * Keeps each group of a run's result as a list of paths with a parallel list of merge facts,
 * matched by index. Add and RemoveIf change both lists together, and Entries joins them into one
 * sequence with the moved files put in. Without a merge root the fact lists stay empty and MergeOf
 * answers with a default fact.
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
    case ResultKind::Moved: // pairs, not paths: moved
        break;
    }
    return unreadable;
}

std::vector<std::string>& RunResult::Paths(ResultKind kind) {
    // Casting const away is sound because this overload runs only on a non-const object.
    return const_cast<std::vector<std::string>&>(std::as_const(*this).Paths(kind));
}

const std::vector<MergeFact>& RunResult::MergeFacts(ResultKind kind) const {
    // The kind's value is the index, so it must be below the number of kResultKinds.
    return m_merge[static_cast<size_t>(kind)];
}

MergeFact RunResult::MergeOf(ResultKind kind, size_t index) const {
    const std::vector<MergeFact>& facts = MergeFacts(kind);
    return index < facts.size() ? facts[index] : MergeFact();
}

void RunResult::Add(ResultKind kind, const std::string& path, MergeFact merge) {
    Paths(kind).push_back(path);
    // HasMerge counts the roots, so they must be set before the first Add, or facts and paths fall
    // out of step.
    if (HasMerge()) {
        m_merge[static_cast<size_t>(kind)].push_back(merge);
    }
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
        const std::vector<std::string>& paths = Paths(kind);
        for (size_t i = 0; i < paths.size(); ++i) {
            entries.push_back({kind, paths[i], MergeOf(kind, i)});
        }
        // With 2 changed, 1 moved and 3 added files, the moved one lands at index 2 and the added
        // ones at 3 to 5.
        if (kind == ResultKind::Changed) {
            for (const MovedFile& move : moved) {
                entries.push_back(
                    {ResultKind::Moved, move.path, move.merge, move.from, move.similarity});
            }
        }
    }
    return entries;
}

void RunResult::RemoveIf(ResultKind kind, const std::function<bool(const std::string&)>& drop) {
    std::vector<std::string>& paths = Paths(kind);
    std::vector<MergeFact>& facts = m_merge[static_cast<size_t>(kind)];
    size_t kept = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!drop(paths[i])) {
            // Entries kept slide down in order: dropping b from a, b, c moves c to index 1. The
            // test avoids moving a string onto itself, which could lose its text.
            if (kept != i) {
                paths[kept] = std::move(paths[i]);
                if (i < facts.size()) {
                    facts[kept] = facts[i];
                }
            }
            ++kept;
        }
    }
    paths.resize(kept);
    if (facts.size() > kept) {
        facts.resize(kept);
    }
}

} // namespace engine
