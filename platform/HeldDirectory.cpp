/*
 * Opens a root directory and then each level below it, holding a descriptor for every one. Each
 * level is looked up from its parent's descriptor rather than by the whole path, so renaming a
 * directory higher up does not divert the walk. The first failure ends the walk and records a
 * status, an errno value and the path; levels opened before it stay held until the destructor.
 * StillInPlace() later checks that the names still lead to the held directories.
 */
#include "platform/HeldDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

HeldDirectory::HeldDirectory(const std::string& root, const std::string& relativeDir,
                             Missing missing, Links links) {
    if (!OpenRoot(root, missing)) {
        return;
    }
    std::string path = root;
    // Starts at 1 because the first character is taken to be "/": "/a/b" gives "a", then "b", and
    // an empty text holds the root alone. Empty names from doubled slashes are skipped.
    for (size_t start = 1; start <= relativeDir.size();) {
        size_t slash = relativeDir.find('/', start);
        if (slash == std::string::npos) {
            slash = relativeDir.size();
        }
        const std::string name = relativeDir.substr(start, slash - start);
        path += "/" + name;
        if (!name.empty() && !OpenLevel(name, path, missing, links)) {
            return;
        }
        start = slash + 1;
    }
}

HeldDirectory::~HeldDirectory() {
    for (const Level& level : m_levels) {
        ::close(level.fd);
    }
}

// The root is the user's own choice of place, so a link to it is simply followed.
bool HeldDirectory::OpenRoot(const std::string& root, Missing missing) {
    int fd = ::open(root.c_str(), kDirectoryFlags);
    if (fd < 0 && errno == ENOENT && missing == Missing::Create) {
        // EEXIST is no failure here: someone else made the directory after the open, and the
        // second open takes it.
        if (::mkdir(root.c_str(), 0777) != 0 && errno != EEXIST) {
            Fail(Unavailable, errno, root);
            return false;
        }
        fd = ::open(root.c_str(), kDirectoryFlags);
    }
    if (fd < 0) {
        Fail(errno == ENOTDIR ? NotADirectory : Unavailable, errno, root);
        return false;
    }
    // Marked as followed, so that StillInPlace() also follows a link at the root.
    m_levels.push_back({fd, root, true});
    return true;
}

bool HeldDirectory::OpenLevel(const std::string& name, const std::string& path, Missing missing,
                              Links links) {
    const int parent = m_levels.back().fd;
    // Runs at most twice: a missing level is created once, then opened again.
    for (bool created = false;;) {
        int fd = ::openat(parent, name.c_str(), kDirectoryFlags | O_NOFOLLOW);
        bool followed = false;
        // O_NOFOLLOW makes a link fail the open, but a plain file can fail it with the same error,
        // so the entry itself is examined.
        if (fd < 0 && (errno == ELOOP || errno == ENOTDIR)) {
            // A link there already: followed as cp follows it, unless it leads to no directory.
            struct stat st;
            if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode)) {
                if (links == Links::Refuse) {
                    Fail(NotADirectory, ELOOP, path);
                    return false;
                }
                fd = ::openat(parent, name.c_str(), kDirectoryFlags);
                followed = true;
            }
            // A dangling link gives ENOENT and passes on. With Create, mkdirat then reports
            // EEXIST, the second round fails the same way, and created ends it as Unavailable.
            if (fd < 0 && (errno == ENOTDIR || errno == ELOOP || !followed)) {
                Fail(NotADirectory, ENOTDIR, path);
                return false;
            }
        }
        if (fd >= 0) {
            m_levels.push_back({fd, name, followed});
            return true;
        }
        if (errno != ENOENT || missing == Missing::Fail || created) {
            Fail(Unavailable, errno, path);
            return false;
        }
        if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
            Fail(Unavailable, errno, path);
            return false;
        }
        created = true;
    }
}

void HeldDirectory::Fail(StatusCode status, int error, const std::string& path) {
    m_status = status;
    m_error = error;
    m_failedPath = path;
}

bool HeldDirectory::StillInPlace() const {
    struct stat held, named;
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const Level& level = m_levels[i];
        // Looks each name up as it was opened: a level that was no link must not have become one,
        // even one leading to the same directory.
        const int flags = level.followed ? 0 : AT_SYMLINK_NOFOLLOW;
        const int parent = i == 0 ? AT_FDCWD : m_levels[i - 1].fd;
        if (::fstat(level.fd, &held) != 0 ||
            ::fstatat(parent, level.name.c_str(), &named, flags) != 0 || !SameFile(held, named)) {
            return false;
        }
    }
    return true;
}

} // namespace platform
