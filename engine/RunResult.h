#pragma once

#include "engine/MergeState.h"
#include "engine/ResultEntry.h"
#include "engine/Side.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

// How a run ended: it went through, Stop ended it, or the application was asked to quit
// while it went on. Only a completed run has results worth listing.
enum class RunOutcome { Completed, Stopped, Interrupted };

// The result groups in the order in which the list and the report show them.
inline constexpr ResultKind kResultKinds[] = {ResultKind::Changed, ResultKind::Added,
                                              ResultKind::Deleted, ResultKind::Unreadable};

// What a finished run hands over: how it ended, the roots it compared by side and the
// relative paths of each result group in walk order (a file matched by several patterns
// stands once per pattern). With a merge root, each group's entries have their merge
// facts beside them, in the same order. A stopped or interrupted run keeps what it found
// before.
struct RunResult {
    RunOutcome outcome = RunOutcome::Completed;
    std::vector<std::string> roots;
    std::vector<std::string> changed;
    std::vector<std::string> added;
    std::vector<std::string> deleted;
    std::vector<std::string> unreadable;

    const std::string& Root(Side side) const { return RootOf(roots, side); }
    bool HasMerge() const { return roots.size() > Index(Side::Merge); }

    const std::vector<std::string>& Paths(ResultKind kind) const;
    std::vector<std::string>& Paths(ResultKind kind);
    // The merge facts of a group, beside its paths; empty without a merge root.
    const std::vector<MergeFact>& MergeFacts(ResultKind kind) const;
    // The merge fact of the group's entry at index; None without a merge root.
    MergeFact MergeOf(ResultKind kind, size_t index) const;
    // Adds an entry to a group, with its merge fact when the run has a merge root.
    void Add(ResultKind kind, const std::string& path, MergeFact merge = {});
    // Whether no group holds an entry: the trees are the same as far as the run looked.
    bool NoEntries() const;

private:
    std::array<std::vector<MergeFact>, std::size(kResultKinds)> m_merge;
};

} // namespace engine
