#pragma once

#include "treemerge/TreeMerge.h"

#include <optional>
#include <string>
#include <vector>

// The command line marks its texts as the windows mark theirs (see cli/Messages.h).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace treemerge {

// A text of the tree merge, worded once for both faces: the Japanese source of the
// context kWordsContext, which each face translates, and what fills its %1, %2...
inline constexpr const char* kWordsContext = "TreeMerge";
struct Words {
    const char* source;
    std::vector<std::string> arguments;
};

// Why the entry was left as it is, or why its write failed; nothing for one done.
std::optional<Words> EntryReason(const EntryResult& entry);

// The counts of a tree merge, as its summary gives them.
Words CountsText(const ActionCounts& counts);

// The action of an entry in the machine formats: "copied", "merged", "trashed", "taken",
// "conflict", "left", "failed".
const char* ActionWord(EntryAction action);

// Why an entry was left, in the machine formats: "unreadable", "binary",
// "edited-deleted", "moved"; "" for none.
const char* LeftWord(LeftReason reason);

} // namespace treemerge
