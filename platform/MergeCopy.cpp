#include "platform/MergeCopy.h"

#include "platform/HeldDirectory.h"
#include "platform/PresentFile.h"
#include "platform/Trash.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool NameSameFile(const std::string& source, const std::string& target) {
    struct stat first, second;
    return ::stat(source.c_str(), &first) == 0 && ::lstat(target.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

bool SameTime(const timespec& x, const timespec& y) {
    return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
}

MergeFileState::Identity IdentityOf(int result, const struct stat& st) {
    if (result != 0) {
        return {};
    }
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

MergeFileState StateAt(int directoryFd, const char* name) {
    struct stat st;
    MergeFileState state;
    state.entry = IdentityOf(::fstatat(directoryFd, name, &st, AT_SYMLINK_NOFOLLOW), st);
    if (state.entry.present && S_ISLNK(st.st_mode)) {
        state.followed = IdentityOf(::fstatat(directoryFd, name, &st, 0), st);
    }
    return state;
}

} // namespace

bool MergeFileState::operator==(const MergeFileState& other) const {
    const auto same = [](const Identity& a, const Identity& b) {
        return a.present == b.present &&
               (!a.present || (a.device == b.device && a.inode == b.inode && a.size == b.size &&
                               SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed)));
    };
    return same(entry, other.entry) && same(followed, other.followed);
}

MergeFileState MergeFileStateOf(const std::string& path) {
    return StateAt(AT_FDCWD, path.c_str());
}

MergeFileState MergeFileStateAt(int directoryFd, const std::string& name) {
    return StateAt(directoryFd, name.c_str());
}

namespace {

EntryKind KindOf(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFREG:
        return EntryKind::File;
    case S_IFLNK:
        return EntryKind::Link;
    case S_IFDIR:
        return EntryKind::Directory;
    case S_IFIFO:
        return EntryKind::Fifo;
    case S_IFSOCK:
        return EntryKind::Socket;
    case S_IFCHR:
        return EntryKind::CharacterDevice;
    default:
        return EntryKind::BlockDevice;
    }
}

bool SameState(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && SameTime(a.st_mtim, b.st_mtim) &&
           SameTime(a.st_ctim, b.st_ctim);
}

MergeResult Failure(MergeOutcome outcome, int error = 0) {
    MergeResult result;
    result.outcome = outcome;
    result.error = error;
    return result;
}

// Where a copy's data comes from: a file of the disk, a stream (with the attributes it
// is written with), or bytes at hand (a merged text, which keeps the old file's bits).
struct CopyData {
    PresentFile* source = nullptr;
    ByteStream* stream = nullptr;
    const WrittenAttributes* attributes = nullptr;
    std::string_view bytes = {};
};

// Blocks of a streamed copy: memory stays at one block whatever the file's size.
constexpr size_t kStreamBlock = 256 * 1024;

// One copy: its held directory, its temporary file and its entry in the trash, which is
// taken back unless the copy is done.
class MergeCopy {
public:
    MergeCopy(const CopyData& data, const std::string& name, const MergeCopyCalls& calls)
        : m_source(data.source), m_stream(data.stream), m_bytes(data.bytes), m_name(name),
          m_calls(calls), m_attributes(data.attributes) {}
    ~MergeCopy() {
        if (m_trashed) {
            RemoveFromTrash(*m_trashed);
        }
    }

    MergeResult Into(const HeldDirectory& directory);
    // The old file alone: into the trash, and its name removed.
    MergeResult OutOf(const HeldDirectory& directory);

private:
    std::optional<MergeResult> Lock(int directoryFd);
    // Whether the target is still what the caller saw (always, when the caller saw nothing).
    bool AsSeen(int directoryFd) const {
        return !m_seen || MergeFileStateAt(directoryFd, m_name) == *m_seen;
    }
    // The seam's errno for the step, or 0.
    int Step(MergeStep step) const { return m_calls.atStep ? m_calls.atStep(step) : 0; }
    std::optional<MergeResult> KeepOldFile(int directoryFd);
    std::optional<MergeResult> WriteData(TempFile& temp, bool& attributesKept);
    std::optional<MergeResult> WriteBytes(int directoryFd, TempFile& temp, bool& attributesKept);
    std::optional<MergeResult> WriteStream(TempFile& temp);
    std::optional<MergeResult> SetTime(TempFile& temp, const timespec& modified,
                                       bool& attributesKept);

    PresentFile* m_source;
    ByteStream* m_stream;
    std::string_view m_bytes;
    const std::string& m_name;
    const MergeCopyCalls& m_calls;
    const WrittenAttributes* m_attributes;
    std::optional<MergeFileState> m_seen = m_calls.expectedTarget;
    std::optional<TrashEntry> m_trashed;
};

// Before anything is written, so that a user who keeps the old file waits for nothing.
std::optional<MergeResult> MergeCopy::KeepOldFile(int directoryFd) {
    struct stat st;
    if (::fstatat(directoryFd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return Failure(MergeOutcome::Failed, errno);
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        MergeResult refused = Failure(MergeOutcome::TargetNotAFile);
        refused.kind = KindOf(st.st_mode);
        return refused;
    }
    TrashResult trash = PutCopyInTrash(directoryFd, m_name, m_calls.flushEachFile);
    if (trash.entry) {
        m_trashed = std::move(trash.entry);
        return std::nullopt;
    }
    if (m_calls.replaceWithoutBackup && m_calls.replaceWithoutBackup(trash.error)) {
        return std::nullopt;
    }
    return Failure(MergeOutcome::Declined, trash.error);
}

std::optional<MergeResult> MergeCopy::WriteData(TempFile& temp, bool& attributesKept) {
    struct stat before, after;
    if (::fstat(m_source->Descriptor(), &before) != 0) {
        return Failure(MergeOutcome::Failed, errno);
    }
    // The copy belongs to whoever runs the program: a set-user-ID or set-group-ID bit
    // kept on it would lend that user's rights to the source's owner, so only the
    // permission bits go over, as cp does without -p.
    if (!temp.Create(before.st_mode & 0777) || !temp.WriteFrom(m_source->Descriptor())) {
        return Failure(MergeOutcome::Failed, errno);
    }
    if (const int error = Step(MergeStep::DataWritten); error != 0) {
        return Failure(MergeOutcome::Failed, error);
    }
    // A file rewritten or cut while it was read would give a copy of neither state.
    if (::fstat(m_source->Descriptor(), &after) != 0) {
        return Failure(MergeOutcome::Failed, errno);
    }
    if (!SameState(before, after)) {
        return Failure(MergeOutcome::SourceChanged);
    }
    return SetTime(temp, after.st_mtim, attributesKept);
}

std::optional<MergeResult> MergeCopy::SetTime(TempFile& temp, const timespec& modified,
                                              bool& attributesKept) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, modified};
    int timeError = ::futimens(temp.Descriptor(), times) == 0 ? 0 : errno;
    if (const int error = Step(MergeStep::AttributesSet); error != 0) {
        timeError = error;
    }
    // Bits that the file system cannot hold (FAT, exFAT) do not make the data unsafe.
    if (timeError != 0 && !IsUnheldAttribute(timeError)) {
        return Failure(MergeOutcome::Failed, timeError);
    }
    attributesKept = temp.ModeKept() && timeError == 0;
    return std::nullopt;
}

// A merged text replaces the file in place: its permission bits stay, its time is the
// write's. A member's bytes take the member's bits and time, as a copy of a file does.
std::optional<MergeResult> MergeCopy::WriteBytes(int directoryFd, TempFile& temp,
                                                 bool& attributesKept) {
    struct stat old;
    mode_t mode = 0;
    if (m_attributes != nullptr) {
        // Only the permission bits, as for a file of the disk.
        mode = m_attributes->mode & 0777;
    } else if (::fstatat(directoryFd, m_name.c_str(), &old, 0) == 0) {
        mode = old.st_mode & 0777;
    } else {
        mode = ::umask(0);
        ::umask(mode);
        mode = 0666 & ~mode;
    }
    if (!temp.Create(mode)) {
        return Failure(MergeOutcome::Failed, errno);
    }
    if (m_stream != nullptr) {
        if (auto failed = WriteStream(temp)) {
            return failed;
        }
    } else if (!temp.Write(m_bytes)) {
        return Failure(MergeOutcome::Failed, errno);
    }
    if (const int error = Step(MergeStep::DataWritten); error != 0) {
        return Failure(MergeOutcome::Failed, error);
    }
    if (m_attributes != nullptr) {
        return SetTime(temp, m_attributes->modified, attributesKept);
    }
    attributesKept = temp.ModeKept();
    return std::nullopt;
}

std::optional<MergeResult> MergeCopy::WriteStream(TempFile& temp) {
    std::string block(kStreamBlock, '\0');
    for (;;) {
        const ssize_t got = m_stream->Read(block.data(), block.size());
        if (got < 0) {
            return Failure(MergeOutcome::SourceUnreadable, m_stream->Error());
        }
        if (got == 0) {
            return std::nullopt;
        }
        if (!temp.Write(std::string_view(block.data(), static_cast<size_t>(got)))) {
            return Failure(MergeOutcome::Failed, errno);
        }
    }
}

std::optional<MergeResult> MergeCopy::Lock(int directoryFd) {
    if (const int error = Step(MergeStep::DirectoryHeld); error != 0) {
        return Failure(MergeOutcome::Failed, error);
    }
    // Released when the held directory closes its descriptor, also when the process dies.
    if (::flock(directoryFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        return Failure(error == EWOULDBLOCK ? MergeOutcome::TargetBusy : MergeOutcome::Failed,
                       error);
    }
    if (!AsSeen(directoryFd)) {
        return Failure(MergeOutcome::TargetChanged);
    }
    return std::nullopt;
}

MergeResult MergeCopy::Into(const HeldDirectory& directory) {
    const int directoryFd = directory.Descriptor();
    if (auto refused = Lock(directoryFd)) {
        return *refused;
    }
    if (auto refused = KeepOldFile(directoryFd)) {
        return *refused;
    }
    // The trash's hard link changed the file's inode time: that change is ours.
    if (m_seen) {
        m_seen = MergeFileStateAt(directoryFd, m_name);
    }
    TempFile temp(directoryFd, m_name, m_calls.naming);
    if (!m_calls.flushEachFile) {
        temp.FlushLater();
    }
    bool attributesKept = true;
    if (auto failed = m_source != nullptr ? WriteData(temp, attributesKept)
                                          : WriteBytes(directoryFd, temp, attributesKept)) {
        return *failed;
    }
    if (const int error = Step(MergeStep::BeforeRename); error != 0) {
        return Failure(MergeOutcome::Failed, error);
    }
    if (!directory.StillInPlace()) {
        return Failure(MergeOutcome::DirectoryMoved);
    }
    if (!AsSeen(directoryFd)) {
        return Failure(MergeOutcome::TargetChanged);
    }
    if (!temp.Commit()) {
        return Failure(MergeOutcome::Failed, errno);
    }
    m_trashed.reset();
    MergeResult done = Failure(MergeOutcome::Copied);
    done.attributesKept = attributesKept;
    return done;
}

MergeResult MergeCopy::OutOf(const HeldDirectory& directory) {
    const int directoryFd = directory.Descriptor();
    if (auto refused = Lock(directoryFd)) {
        return *refused;
    }
    struct stat st;
    if (::fstatat(directoryFd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return Failure(MergeOutcome::Failed, errno);
    }
    if (auto refused = KeepOldFile(directoryFd)) {
        return *refused;
    }
    if (const int error = Step(MergeStep::BeforeRename); error != 0) {
        return Failure(MergeOutcome::Failed, error);
    }
    if (!directory.StillInPlace()) {
        return Failure(MergeOutcome::DirectoryMoved);
    }
    if (::unlinkat(directoryFd, m_name.c_str(), 0) != 0) {
        return Failure(MergeOutcome::Failed, errno);
    }
    if (m_calls.flushEachFile) {
        ::fsync(directoryFd);
    }
    m_trashed.reset();
    return Failure(MergeOutcome::Trashed);
}

} // namespace

namespace {

// Holds the directory of relPath from the merge root and names the file in it; why it
// cannot be held, else nothing.
std::optional<MergeResult> HoldLevels(const std::string& mergeRoot, const std::string& relPath,
                                      bool createLevels, const MergeCopyCalls& calls,
                                      std::optional<HeldDirectory>& directory, std::string& name) {
    const size_t slash = relPath.rfind('/');
    const std::string levels =
        slash == std::string::npos ? std::string() : relPath.substr(0, slash);
    name = slash == std::string::npos ? relPath : relPath.substr(slash + 1);
    directory.emplace(mergeRoot, levels,
                      createLevels ? HeldDirectory::Missing::Create : HeldDirectory::Missing::Fail,
                      calls.followLinkedLevels ? HeldDirectory::Links::Follow
                                               : HeldDirectory::Links::Refuse);
    if (directory->Status() == HeldDirectory::Opened) {
        return std::nullopt;
    }
    MergeResult refused = Failure(directory->Status() == HeldDirectory::NotADirectory
                                      ? MergeOutcome::NotADirectory
                                      : MergeOutcome::LevelUnavailable,
                                  directory->Error());
    refused.path = directory->FailedPath();
    return refused;
}

// A copy refused because another holds the folder names that folder.
MergeResult NamingBusyFolder(MergeResult result, const std::string& mergeRoot,
                             const std::string& relPath) {
    if (result.outcome == MergeOutcome::TargetBusy) {
        const size_t slash = relPath.rfind('/');
        result.path =
            mergeRoot + (slash == std::string::npos ? std::string() : relPath.substr(0, slash));
    }
    return result;
}

} // namespace

MergeResult CopyToMerge(const std::string& source, const std::string& mergeRoot,
                        const std::string& relPath, bool createLevels,
                        const MergeCopyCalls& calls) {
    errno = 0;
    PresentFile from(source);
    if (!from.IsOpen()) {
        // There, but not a regular file, when the open itself succeeded.
        return Failure(MergeOutcome::SourceUnreadable, from.Error() != 0 ? from.Error() : EINVAL);
    }
    std::optional<HeldDirectory> directory;
    std::string name;
    if (auto refused = HoldLevels(mergeRoot, relPath, createLevels, calls, directory, name)) {
        return *refused;
    }
    return NamingBusyFolder(MergeCopy({.source = &from}, name, calls).Into(*directory), mergeRoot,
                            relPath);
}

namespace {

MergeResult WriteInto(const CopyData& data, const std::string& mergeRoot,
                      const std::string& relPath, bool createLevels, const MergeCopyCalls& calls) {
    errno = 0;
    std::optional<HeldDirectory> directory;
    std::string name;
    if (auto refused = HoldLevels(mergeRoot, relPath, createLevels, calls, directory, name)) {
        return *refused;
    }
    return NamingBusyFolder(MergeCopy(data, name, calls).Into(*directory),
                            mergeRoot, relPath);
}

} // namespace

MergeResult WriteToMerge(std::string_view bytes, const std::string& mergeRoot,
                         const std::string& relPath, const MergeCopyCalls& calls) {
    return WriteInto({.bytes = bytes}, mergeRoot, relPath, false, calls);
}

MergeResult WriteMemberToMerge(ByteStream& bytes, const WrittenAttributes& attributes,
                               const std::string& mergeRoot, const std::string& relPath,
                               bool createLevels, const MergeCopyCalls& calls) {
    return WriteInto({.stream = &bytes, .attributes = &attributes}, mergeRoot, relPath,
                     createLevels, calls);
}

MergeResult TrashFromMerge(const std::string& mergeRoot, const std::string& relPath,
                           const MergeCopyCalls& calls) {
    errno = 0;
    std::optional<HeldDirectory> directory;
    std::string name;
    if (auto refused = HoldLevels(mergeRoot, relPath, false, calls, directory, name)) {
        return *refused;
    }
    // Removing the name without a copy in the trash would lose the file: never asked.
    MergeCopyCalls withBackup = calls;
    withBackup.replaceWithoutBackup = nullptr;
    return NamingBusyFolder(MergeCopy({}, name, withBackup).OutOf(*directory), mergeRoot, relPath);
}

bool FlushFileSystemOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool flushed = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return flushed;
}

} // namespace platform
