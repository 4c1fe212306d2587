#include "platform/TempFile.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool s_allowUnnamed = true;

// Leaves room for our prefix and suffix within a file name's 255 bytes.
constexpr size_t kKeptNameBytes = 200;
constexpr const char* kMarker = ".dirsift-tmp.";
constexpr size_t kSuffixBytes = 6;

std::string ResolveLinks(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string target = resolved;
    std::free(resolved);
    return target;
}

std::string RandomSuffix() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string suffix(kSuffixBytes, 'X');
    for (char& c : suffix) {
        c = kLetters[random() % (sizeof kLetters - 1)];
    }
    return suffix;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Keeps errno across the clean-up that follows a failure.
class SavedErrno {
public:
    ~SavedErrno() { errno = m_errno; }

private:
    int m_errno = errno;
};

} // namespace

void TempFile::AllowUnnamed(bool allow) {
    s_allowUnnamed = allow;
}

TempFile::TempFile(const std::string& target, LinkPolicy policy)
    : m_target(policy == LinkPolicy::KeepLink ? ResolveLinks(target) : target) {
    const size_t slash = m_target.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    m_directory = m_target.substr(0, nameStart);
    m_prefix = "." + m_target.substr(nameStart, kKeptNameBytes) + kMarker;
}

TempFile::~TempFile() {
    Discard();
}

bool TempFile::Create(mode_t mode) {
    Discard();
    RemoveLeftovers();
    if (!(s_allowUnnamed && CreateUnnamed(mode)) && !CreateNamed()) {
        return false;
    }
    // The creation mode went through the umask; the caller's bits are meant as given.
    if (::fchmod(m_fd, mode) != 0) {
        Discard();
        return false;
    }
    return true;
}

bool TempFile::CreateUnnamed(mode_t mode) {
    const std::string directory = m_directory.empty() ? "." : m_directory;
    m_fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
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
        std::string name = m_directory + m_prefix + "XXXXXX";
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        struct stat opened, named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            ::lstat(name.c_str(), &named) == 0 && SameFile(opened, named)) {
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
    DIR* dir = ::opendir(m_directory.empty() ? "." : m_directory.c_str());
    if (dir == nullptr) {
        return;
    }
    SavedErrno saved;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != m_prefix.size() + kSuffixBytes || !name.starts_with(m_prefix)) {
            continue;
        }
        int fd = ::openat(dirFd, entry->d_name,
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat opened, named;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(opened, named)) {
            ::unlinkat(dirFd, entry->d_name, 0);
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
        std::string name = m_directory + m_prefix + RandomSuffix();
        if (::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
            ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_name = name;
            return true;
        }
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
    if (::fsync(m_fd) != 0 || (m_unnamed && !LinkUnnamed()) ||
        ::rename(m_name.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_name.clear();
    // The rename is what makes the new file the target; a directory that cannot be
    // flushed (some file systems refuse it) does not undo it.
    int dirFd =
        ::open(m_directory.empty() ? "." : m_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    Discard();
    return true;
}

void TempFile::Discard() {
    SavedErrno saved;
    if (!m_name.empty()) {
        ::unlink(m_name.c_str());
        m_name.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_unnamed = false;
}

} // namespace platform
