#include "platform/MergeCopy.h"

#include "platform/PresentFile.h"
#include "platform/TempFile.h"
#include "platform/Trash.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>

namespace platform {

std::function<bool()> s_beforeMergeRename;

bool NameSameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void CreateMergeDirectories(const std::string& root, const std::string& relPath) {
    std::error_code error; // the copy that follows says what went wrong
    std::filesystem::create_directories(root + relPath.substr(0, relPath.rfind('/') + 1), error);
}

namespace {

// Only a file or a link (which is replaced) may stand where the copy goes.
bool MayReplace(const std::string& target) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) {
        return errno == ENOENT;
    }
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
        return true;
    }
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP;
    return false;
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteCopy(TempFile& temp, PresentFile& source) {
    struct stat st;
    if (::fstat(source.Descriptor(), &st) != 0) {
        return false;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    // The copy belongs to whoever runs the program: a set-user-ID or set-group-ID bit
    // kept on it would lend that user's rights to the source's owner, so only the
    // permission bits go over, as cp does without -p.
    if (!temp.Create(st.st_mode & 0777) || !temp.WriteFrom(source.Descriptor()) ||
        ::futimens(temp.Descriptor(), times) != 0) {
        return false;
    }
    if (s_beforeMergeRename && !s_beforeMergeRename()) {
        errno = EIO;
        return false;
    }
    return true;
}

} // namespace

bool CopyToMerge(const std::string& source, const std::string& target) {
    errno = 0;
    PresentFile from(source);
    if (!from.IsOpen()) {
        if (errno == 0) {
            errno = EINVAL; // there, but not a regular file
        }
        return false;
    }
    if (!MayReplace(target)) {
        return false;
    }
    TempFile temp(target, TempFile::LinkPolicy::ReplaceLink);
    if (!WriteCopy(temp, from)) {
        return false;
    }
    std::optional<TrashEntry> trashed;
    if (IsRegularFile(target)) {
        trashed = PutCopyInTrash(target);
    }
    if (!temp.Commit()) {
        const int error = errno;
        if (trashed) {
            RemoveFromTrash(*trashed);
        }
        errno = error;
        return false;
    }
    return true;
}

} // namespace platform
