#pragma once

#include "treemerge/BackgroundTreeMerge.h"
#include "treemerge/TreeMergeWords.h"

#include <QString>

// What the main window's "すべてマージ…" tells the user.
namespace ui {

// A text of the tree merge in the window's language.
QString WordsText(const treemerge::Words& words);

// The status line while a pass goes: the dry one counts, the other writes.
QString MergeAllProgressText(const treemerge::TreeMergeProgress& progress, bool dryRun);

// The question before anything is written, naming the counts and the merge folder.
QString MergeAllQuestion(const treemerge::ActionCounts& counts, const std::string& mergeRoot);

// The summary at the end: the counts, then each file left or failed with its reason (the
// first of them, when there are many).
QString MergeAllSummary(const treemerge::TreeMergeResult& result);

} // namespace ui
