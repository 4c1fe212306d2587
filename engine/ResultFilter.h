#pragma once

#include "engine/MergeState.h"
#include "engine/ResultEntry.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

inline constexpr size_t kKindCount = static_cast<size_t>(ResultKind::Moved) + 1;
inline constexpr size_t kMergeStateCount = static_cast<size_t>(MergeState::Unreadable) + 1;

// How many entries of a result are of each kind and in each merge state.
struct GroupCounts {
    std::array<size_t, kKindCount> kinds = {};
    std::array<size_t, kMergeStateCount> mergeStates = {};

    static GroupCounts Of(const std::vector<ResultEntry>& entries);
};

// Which entries of a result the list shows: those of the kinds and merge states left on
// whose name matches. The name is a pattern as the pattern list's ("*" any run of
// characters, "?" one, case-sensitive) matched against the file's name, or against the
// relative path when it holds a "/"; a text without wildcards is looked for anywhere in
// it. A moved file matches by its new or its old path.
struct ResultFilter {
    std::array<bool, kKindCount> kinds;
    std::array<bool, kMergeStateCount> mergeStates;
    std::string name;

    ResultFilter() {
        kinds.fill(true);
        mergeStates.fill(true);
    }

    bool Shows(const ResultEntry& entry) const;
    // The indices of the entries shown, in their order.
    std::vector<int> ShownRows(const std::vector<ResultEntry>& entries) const;

private:
    bool NameMatches(const std::string& relPath) const;
};

} // namespace engine
