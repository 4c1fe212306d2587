#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// An item of the desktop's trash (the freedesktop.org layout that file managers show):
// the file under files/ and its description under info/, with the directories of the
// trash that were made for it.
struct TrashEntry {
    std::string file;
    std::string info;
    std::vector<std::string> madeDirectories;
};

// The entry, or why no trash could take the file (errno).
struct TrashResult {
    std::optional<TrashEntry> entry;
    int error = 0;
};

// Puts a copy of the regular file or the symbolic link name, in the directory open at
// directoryFd, into the trash, the original staying where it is. A file on the home's
// file system goes to the home trash ($XDG_DATA_HOME/Trash), by a hard link where it can;
// a file on another volume to that volume's trash ($topdir/.Trash/$uid or
// $topdir/.Trash-$uid, never on the system's own root file system) by a hard link, else
// to the home trash by copying it. A name too long to take ".trashinfo" is shortened in
// the trash; its description keeps the whole path.
// flushInfo false leaves the description's flush to the caller (FlushFileSystemOf), for
// many files put in at once.
TrashResult PutCopyInTrash(int directoryFd, const std::string& name, bool flushInfo = true);

// Takes an entry out of the trash again (after the change it guarded failed), with the
// trash directories made for it when nothing else came into them.
void RemoveFromTrash(const TrashEntry& entry);

// Moves the regular file or symbolic link at path into the trash: a copy goes there,
// then the file is removed. 0, or the errno of the step that failed, the file then left
// where it was.
int MoveToTrash(const std::string& path);

} // namespace platform
