/*
 * Builds a new file beside a target and swaps it in with one rename. Create clears leftovers and
 * opens the file, unnamed if it can and named otherwise; Write and WriteFrom fill it; Commit
 * flushes it, names it if needed and renames it. These steps work relative to m_dirFd, so they
 * stay in one directory even if its path changes meanwhile. An exclusive flock marks the file as
 * live to other processes. Commit ends in Discard whether it succeeds or fails, after which Create
 * may be called again.
 */
#include "platform/TempFile.h"

#include "platform/RandomName.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Leaves room for our prefix and suffix within a file name's 255 bytes.
constexpr size_t kKeptNameBytes = 200;
constexpr std::string_view kMarker = ".dirsift-tmp.";
constexpr size_t kSuffixBytes = 6;

// realpath fails when the target does not exist yet or its link dangles; the path is then used as
// given. On success the buffer has to be freed here.
std::string ResolveLinks(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string target = resolved;
    std::free(resolved);
    return target;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec <= b.tv_nsec);
}

// ".<any name>.dirsift-tmp.XXXXXX"
bool IsOurName(std::string_view name) {
    // The shortest name accepted has 21 bytes: a dot, one byte of a target's name, 13 of marker
    // and 6 of suffix. In .a.dirsift-tmp.XXXXXX the marker is looked for at 21 - 6 - 13 = 2.
    if (name.size() <= 1 + kMarker.size() + kSuffixBytes || name[0] != '.') {
        return false;
    }
    return name.substr(name.size() - kSuffixBytes - kMarker.size(), kMarker.size()) == kMarker;
}

// Keeps errno across the clean-up that follows a failure.
class SavedErrno {
public:
    ~SavedErrno() { errno = m_errno; }

private:
    // Read at construction, so the object must be declared before the first clean-up call that may
    // change errno.
    int m_errno = errno;
};

} // namespace

bool IsUnheldAttribute(int error) {
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

TempFile::TempFile(const std::string& target, LinkPolicy policy, Naming naming)
    : m_target(policy == LinkPolicy::KeepLink ? ResolveLinks(target) : target), m_naming(naming) {
    const size_t slash = m_target.rfind('/');
    // The slash stays with the directory, so /b.txt gives / and not an empty path; a/b.txt gives
    // a/ and a bare b.txt gives the current directory.
    const std::string directory = slash == std::string::npos ? "." : m_target.substr(0, slash + 1);
    m_dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A constructor cannot return the failure, so the reason waits here until Create puts it into
    // errno.
    m_dirError = m_dirFd < 0 ? errno : 0;
    Split(slash == std::string::npos ? m_target : m_target.substr(slash + 1));
}

TempFile::TempFile(int directoryFd, const std::string& name, Naming naming)
    : m_target(name), m_naming(naming) {
    m_dirFd = ::fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
    m_dirError = m_dirFd < 0 ? errno : 0;
    Split(name);
}

void TempFile::Split(const std::string& name) {
    m_targetName = name;
    // With the six-byte suffix a name is at most 1 + 200 + 13 + 6 = 220 bytes long.
    m_prefix = "." + name.substr(0, kKeptNameBytes) + std::string(kMarker);
    ::clock_gettime(CLOCK_REALTIME, &m_begun);
}

TempFile::~TempFile() {
    Discard();
    if (m_dirFd >= 0) {
        ::close(m_dirFd);
    }
}

bool TempFile::Create(mode_t mode) {
    Discard();
    if (m_dirFd < 0) {
        errno = m_dirError;
        return false;
    }
    RemoveLeftovers();
    // Any failure of the unnamed way leads to the named one, and the caller sees the errno of the
    // latter.
    if (!(m_naming == Naming::UnnamedFirst && CreateUnnamed(mode)) && !CreateNamed()) {
        return false;
    }
    // The creation mode went through the umask; the caller's bits are meant as given.
    m_modeKept = ::fchmod(m_fd, mode) == 0;
    // Only a file system that cannot hold the bits is forgiven; another error gives the file up.
    if (!m_modeKept && !IsUnheldAttribute(errno)) {
        Discard();
        return false;
    }
    return true;
}

bool TempFile::CreateUnnamed(mode_t mode) {
    // O_EXCL is left out on purpose: with it the file could not be linked to a name at the commit.
    m_fd = ::openat(m_dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (m_fd < 0) {
        return false;
    }
    // Held until the commit, so the name the commit gives it is never taken for a leftover.
    ::flock(m_fd, LOCK_EX);
    m_unnamed = true;
    return true;
}

// The lock tells a live file from a leftover; a file that a clean-up removed between its
// creation and its lock is given up for another.
bool TempFile::CreateNamed() {
    constexpr int kTries = 16;
    for (int i = 0; i < kTries; ++i) {
        const std::string name = m_prefix + RandomName(kSuffixBytes);
        // 0600 keeps other users out until Create has set the caller's bits, and O_EXCL makes a
        // taken name fail instead of opening the file behind it.
        const int fd = ::openat(m_dirFd, name.c_str(),
                                O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        struct stat opened, named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            ::fstatat(m_dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(opened, named)) {
            m_fd = fd;
            m_name = name;
            m_unnamed = false;
            return true;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return false;
}

void TempFile::RemoveLeftovers() const {
    // closedir closes the descriptor it was given, so the listing gets a duplicate and m_dirFd
    // stays open. Both share one read position, hence the rewind before reading.
    const int listFd = ::fcntl(m_dirFd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (dir == nullptr) {
        if (listFd >= 0) {
            ::close(listFd);
        }
        return;
    }
    SavedErrno saved;
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsOurName(entry->d_name)) {
            continue;
        }
        // The type is known only after opening, so O_NONBLOCK keeps a FIFO of a matching name from
        // blocking the open.
        const int fd = ::openat(m_dirFd, entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat opened, named;
        // A lock that cannot be had at once means a live owner. The name is compared with the
        // opened file after locking, since it may have come to stand for another file in the
        // meantime.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            Before(opened.st_ctim, m_begun) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(m_dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(opened, named)) {
            ::unlinkat(m_dirFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

bool TempFile::Write(std::string_view bytes) {
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    while (!bytes.empty()) {
        ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take only part: if 4 of 10 bytes went out, the loop goes on with the other 6.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool TempFile::WriteFrom(int fd) {
    constexpr size_t kChunk = 1 << 20;
    std::vector<char> buffer(kChunk);
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Zero is the end of the input and a success; a negative count is a failure with errno
            // from read.
            return n == 0;
        }
        if (!Write(std::string_view(buffer.data(), static_cast<size_t>(n)))) {
            return false;
        }
    }
}

// Linking by descriptor needs a capability that ordinary users lack; the descriptor's
// entry under /proc does the same for everyone.
bool TempFile::LinkUnnamed() {
    const std::string procPath = "/proc/self/fd/" + std::to_string(m_fd);
    for (;;) {
        std::string name = m_prefix + RandomName(kSuffixBytes);
        if (::linkat(m_fd, "", m_dirFd, name.c_str(), AT_EMPTY_PATH) == 0 ||
            ::linkat(AT_FDCWD, procPath.c_str(), m_dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_name = name;
            return true;
        }
        // Only a name already taken is worth another random one; errno here comes from the second
        // linkat.
        if (errno != EEXIST) {
            return false;
        }
    }
}

bool TempFile::Commit() {
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    // The order matters: the data is flushed before the rename, so that a crash cannot leave the
    // target naming a file whose contents never reached the disk. Each step runs only if the one
    // before it succeeded, and Discard keeps the errno of the one that failed.
    if ((m_flush && ::fsync(m_fd) != 0) || (m_unnamed && !LinkUnnamed()) ||
        ::renameat(m_dirFd, m_name.c_str(), m_dirFd, m_targetName.c_str()) != 0) {
        Discard();
        return false;
    }
    // The temporary name is gone after the rename; clearing it leaves Discard only the descriptor
    // to close.
    m_name.clear();
    // The rename is what makes the new file the target; a directory that cannot be
    // flushed (some file systems refuse it) does not undo it.
    if (m_flush) {
        ::fsync(m_dirFd);
    }
    Discard();
    return true;
}

void TempFile::Discard() {
    SavedErrno saved;
    // An unnamed file has nothing to unlink and vanishes when its descriptor closes. A second call
    // finds nothing to do.
    if (!m_name.empty()) {
        ::unlinkat(m_dirFd, m_name.c_str(), 0);
        m_name.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_unnamed = false;
}

} // namespace platform
