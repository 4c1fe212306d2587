#pragma once

#include "engine/ResultEntry.h"
#include "engine/RunResult.h"

#include <optional>
#include <string>
#include <vector>

class QListView;
class QWidget;

// The result list: a list box over a ResultListModel, with the entries' tags and paths
// shown and their kinds and path bytes kept for the commands on an entry.
namespace resultlist {

// The list box's view with its model, for the dialog builder.
QListView* MakeView(QWidget* parent);

// Lists the result's groups one after the other (the changed, the moved, the added, the
// deleted, then the unreadable files), each entry behind its tag and, with a merge root,
// followed by its merge state; with hideTaken, the entries whose merge file is the new one
// are left out.
void Fill(QListView& list, const engine::RunResult& result, bool hideTaken = false);

// Removes every entry.
void Clear(QListView& list);

// The number of entries, and the entry of a row.
int Count(const QListView& list);
const engine::ResultEntry& Entry(const QListView& list, int row);

// The kind and path of the selected entry; nothing when no entry is selected.
std::optional<engine::ResultEntry> Selected(const QListView& list);

} // namespace resultlist
