#pragma once

#include <functional>
#include <string>

namespace platform {

// Whether the two paths name one file (through a link, "..", a hard link): both exist
// and have the same device and inode.
bool NameSameFile(const std::string& a, const std::string& b);

// Creates the directories of relPath below root, root itself first: for /a/b/c.txt the
// directories root/, root/a/ and root/a/b/; the last component is never created. The
// results are not looked at: a level that is missing afterwards makes the copy fail.
void CreateMergeDirectories(const std::string& root, const std::string& relPath);

// Copies the regular file source to target so that target is never half-written: the
// bytes go to a new file in the target's directory, flushed to the disk, with the
// source's permission bits and modification time, which is then renamed over the target.
// A symbolic link at target is replaced, never written through; a directory, FIFO,
// socket or device at target is left alone and the copy fails. Before an existing file
// is replaced, a copy of it goes to the trash where a trash can take it. False with
// errno set when anything failed; target is then as it was and no file is left behind.
bool CopyToMerge(const std::string& source, const std::string& target);

// Called by CopyToMerge after the data is written and flushed, before the rename; a false
// answer makes the copy fail there (with EIO). For tests; empty in the program.
extern std::function<bool()> s_beforeMergeRename;

} // namespace platform
