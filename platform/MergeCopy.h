#pragma once

#include "platform/ByteStream.h"
#include "platform/TempFile.h"

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whether source names the file that target names without following target's own last
// component (through a link to a directory, "..", a hard link): both exist and have the
// same device and inode. A target that is a link to the source is not the source.
bool NameSameFile(const std::string& source, const std::string& target);

// What stands at a path, as a refusal names it.
enum class EntryKind { Missing, File, Link, Directory, Fifo, Socket, CharacterDevice, BlockDevice };

// The points of a merge copy between its steps.
enum class MergeStep {
    DirectoryHeld, // the target directory is open; nothing is written yet
    DataWritten,   // the new bytes are in the temporary file; the source is still open
    AttributesSet, // the mode and time calls were made; an errno here stands for theirs
    BeforeRename,  // the temporary file is complete and flushed
};

// What stands at a merge path, as far as a later look can tell it changed: the entry
// itself (a link is not followed) and, for a link, the file it names. Two states are
// equal when nothing was written, renamed or made there in between.
struct MergeFileState {
    struct Identity {
        bool present = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
    };
    Identity entry;
    Identity followed;

    bool operator==(const MergeFileState& other) const;
};

// The state of the path now, or of the name in the directory open at directoryFd.
MergeFileState MergeFileStateOf(const std::string& path);
MergeFileState MergeFileStateAt(int directoryFd, const std::string& name);

// What a merge copy needs from its caller.
struct MergeCopyCalls {
    // Asked when the file to be replaced cannot go to the trash, with the reason (errno);
    // true replaces it without a backup. Unset means no.
    std::function<bool(int reason)> replaceWithoutBackup;
    // A seam for tests: runs at each step; an errno it returns fails the copy there as if
    // the system had refused the step (0 goes on).
    std::function<int(MergeStep)> atStep;
    TempFile::Naming naming = TempFile::Naming::UnnamedFirst;
    // What the caller saw at the target (for a merge decided on it): looked at again once
    // the directory is locked, and once more just before the rename; a target that is no
    // longer so is kept, and the copy fails with TargetChanged. Unset takes any target.
    std::optional<MergeFileState> expectedTarget;
    // Whether a symbolic link at a level below the merge root is followed; refused, the
    // copy fails with NotADirectory (error ELOOP) there.
    bool followLinkedLevels = true;
    // False leaves the flushes to the disk to the caller's FlushFileSystemOf, once for a
    // whole tree of copies: a kill still leaves the target old or new.
    bool flushEachFile = true;
};

enum class MergeOutcome {
    Copied,           // attributesKept tells whether the mode and time went over too
    Declined,         // no trash took the old file, and the user kept it
    SourceUnreadable, // error
    NotADirectory,    // path: a level of the target directory is something else
    LevelUnavailable, // path, error: a level is missing, cannot be made or opened
    TargetNotAFile,   // kind: a directory, FIFO, socket or device stands at the target
    SourceChanged,    // the new file changed while it was read
    DirectoryMoved,   // a level of the target directory was moved or replaced meanwhile
    TargetBusy,       // path: another copy (of this or another process) writes into it
    TargetChanged,    // the target is no longer what calls.expectedTarget says
    Trashed,          // TrashFromMerge: the file is in the trash and gone from the tree
    InsideArchive,    // path: the file lies inside an archive of the tree, which the merge
                      // tree holds as one file; nothing is written into an archive
    Failed,           // error
};

struct MergeResult {
    MergeOutcome outcome = MergeOutcome::Failed;
    int error = 0;
    std::string path;
    EntryKind kind = EntryKind::Missing;
    bool attributesKept = true;
};

// Copies the regular file source to mergeRoot + relPath. The target directory is held
// open level by level from the merge root (HeldDirectory); missing levels are made when
// createLevels. The bytes go to a new file in that directory, with the source's
// permission bits and modification time, flushed to the disk, which is then renamed over
// the target, so the target never holds a half-written file. A file or a symbolic link at
// the target is replaced (a link is never written through), after a copy of it went to
// the trash; when no trash can take it, calls.replaceWithoutBackup decides. A source that
// changed while it was read is not copied. The copy holds an advisory lock (flock) on
// the target directory, so that two copies into it, from two windows or two processes,
// never race: while another holds it, this one writes nothing (TargetBusy). Whatever fails, the
// target is as it was and no file of the copy is left behind.
MergeResult CopyToMerge(const std::string& source, const std::string& mergeRoot,
                        const std::string& relPath, bool createLevels,
                        const MergeCopyCalls& calls = {});

// Replaces mergeRoot + relPath with bytes (a merged text) the way CopyToMerge replaces its
// target, the old file's copy in the trash first; the new file takes the old one's
// permission bits (an ordinary file's when there was none). The levels must exist.
// Copied when done.
MergeResult WriteToMerge(std::string_view bytes, const std::string& mergeRoot,
                         const std::string& relPath, const MergeCopyCalls& calls = {});

// The permission bits and modification time of a file that is not on the disk.
struct WrittenAttributes {
    mode_t mode = 0;
    timespec modified{};
};

// Copies a file that is not on the disk (an archive's member) to mergeRoot + relPath the
// way CopyToMerge copies a file: the levels made when createLevels, the old file's copy
// in the trash first, the new file with the given permission bits and modification time.
// Its bytes are streamed into the temporary file block by block, so memory does not grow
// with its size; a read that fails on the way fails the copy (SourceUnreadable, with the
// stream's errno) and leaves the target as it was.
MergeResult WriteMemberToMerge(ByteStream& bytes, const WrittenAttributes& attributes,
                               const std::string& mergeRoot, const std::string& relPath,
                               bool createLevels, const MergeCopyCalls& calls = {});

// Moves mergeRoot + relPath (a file or a link) to the trash through the held directory,
// under the lock of the copies: a copy of it goes to the trash, then the name is removed.
// With no trash to take it, nothing is removed (Declined); calls.expectedTarget as above.
// Trashed when done.
MergeResult TrashFromMerge(const std::string& mergeRoot, const std::string& relPath,
                           const MergeCopyCalls& calls = {});

// Flushes the file system that holds path (syncfs): what copies made without their own
// flushes wrote. False (errno set) when it cannot be opened or flushed.
bool FlushFileSystemOf(const std::string& path);

} // namespace platform
