#pragma once

#include "engine/MergeState.h"
#include "engine/ResultEntry.h"
#include "engine/Side.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// How a run ended: it went through, Stop ended it, or the application was asked to quit
// while it went on. Only a completed run has results worth listing.
enum class RunOutcome { Completed, Stopped, Interrupted };

// The result groups of single paths in the order in which the list and the report show
// them; the moved files, pairs of paths, stand after the changed ones.
inline constexpr ResultKind kResultKinds[] = {ResultKind::Changed, ResultKind::Added,
                                              ResultKind::Deleted, ResultKind::Unreadable};

// A file of the old tree found again at another path of the new tree: from its old path,
// path its new one, similarity the share of the lines they have in common, in percent
// (100 only for the same bytes); with a merge root, what the merge tree holds for it.
struct MovedFile {
    std::string from;
    std::string path;
    unsigned similarity = 100;
    MergeFact merge = {};

    bool operator==(const MovedFile&) const = default;
};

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
    // Whether the run looked for moved files, and the pairs it found, in the new tree's
    // walk order; their files are in neither added nor deleted.
    bool movesSought = false;
    std::vector<MovedFile> moved;

    const std::string& Root(Side side) const { return RootOf(roots, side); }
    bool HasMerge() const { return roots.size() > Index(Side::Merge); }

    // The paths of one of kResultKinds.
    const std::vector<std::string>& Paths(ResultKind kind) const;
    std::vector<std::string>& Paths(ResultKind kind);
    // The merge facts of a group, beside its paths; empty without a merge root.
    const std::vector<MergeFact>& MergeFacts(ResultKind kind) const;
    // The merge fact of the group's entry at index; None without a merge root.
    MergeFact MergeOf(ResultKind kind, size_t index) const;
    // Adds an entry to a group, with its merge fact when the run has a merge root.
    void Add(ResultKind kind, const std::string& path, MergeFact merge = {});
    // Takes the entries whose path drop names out of a group, with their merge facts.
    void RemoveIf(ResultKind kind, const std::function<bool(const std::string&)>& drop);
    // Whether no group holds an entry: the trees are the same as far as the run looked.
    bool NoEntries() const;
    // Every entry in the list's order, with its merge fact: the changed files, the moved
    // ones, then the added, the deleted and the unreadable files.
    std::vector<ResultEntry> Entries() const;

private:
    std::array<std::vector<MergeFact>, std::size(kResultKinds)> m_merge;
};

} // namespace engine
