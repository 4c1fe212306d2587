#pragma once

#include <optional>
#include <string>

namespace platform {

// An item of the desktop's trash (the freedesktop.org layout that file managers show):
// the file under files/ and its description under info/.
struct TrashEntry {
    std::string file;
    std::string info;
};

// Puts a copy of the regular file at path into the trash, the file itself staying where
// it is: the trash of the file's own volume when it can take a hard link (the home
// trash, $topdir/.Trash/$uid or $topdir/.Trash-$uid), else the home trash by copying the
// bytes. Nothing when no trash can take it.
std::optional<TrashEntry> PutCopyInTrash(const std::string& path);

// Takes an entry out of the trash again (after the change it guarded failed).
void RemoveFromTrash(const TrashEntry& entry);

} // namespace platform
