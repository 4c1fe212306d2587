#pragma once

#include "ResultEntry.h"

#include <optional>
#include <string>
#include <vector>

class QListWidget;

// The result list's entries: the tag and the path shown, the kind and the path's bytes
// kept as the item's data for the commands on an entry.
namespace resultlist {

// Lists the changed, then the added, then the deleted files, each behind its tag.
void Fill(QListWidget& list, const std::vector<std::string>& changed,
          const std::vector<std::string>& added, const std::vector<std::string>& deleted);

// The kind and path of the selected entry; nothing when no entry is selected.
std::optional<ResultEntry> Selected(const QListWidget& list);

} // namespace resultlist
