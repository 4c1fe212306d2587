#pragma once

#include "engine/ResultEntry.h"

#include <string>
#include <vector>

namespace engine {

// How a run ended: it went through, Stop ended it, or the application was asked to quit
// while it went on. Only a completed run has results worth listing.
enum class RunOutcome { Completed, Stopped, Interrupted };

// The result groups in the order in which the list and the report show them.
inline constexpr ResultKind kResultKinds[] = {ResultKind::Changed, ResultKind::Added,
                                              ResultKind::Deleted, ResultKind::Unreadable};

// What a finished run hands over: how it ended, the roots it compared and the relative
// paths of each result group in walk order (a file matched by several patterns stands
// once per pattern). A stopped or interrupted run keeps what it found before.
struct RunResult {
    RunOutcome outcome = RunOutcome::Completed;
    std::string newRoot;
    std::string oldRoot;
    std::vector<std::string> changed;
    std::vector<std::string> added;
    std::vector<std::string> deleted;
    std::vector<std::string> unreadable;

    const std::vector<std::string>& Paths(ResultKind kind) const;
    std::vector<std::string>& Paths(ResultKind kind);
    // Whether no group holds an entry: the trees are the same as far as the run looked.
    bool NoEntries() const;
};

} // namespace engine
