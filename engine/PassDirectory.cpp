#include "engine/PassDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace engine {

PassDirectory::PassDirectory(const std::string& root, const std::string& prefix)
    : m_path(root + prefix) {}

// Two threads asking at once may both open it: the first to store its descriptor wins,
// and the other closes its own.
int PassDirectory::Descriptor() const {
    int held = m_fd.load(std::memory_order_acquire);
    if (held != kUnopened) {
        return held;
    }
    // O_PATH needs no read permission, only what a lookup through it needs.
    const int opened = ::open(m_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_fd.compare_exchange_strong(held, opened, std::memory_order_acq_rel)) {
        return opened;
    }
    if (opened >= 0) {
        ::close(opened);
    }
    return held;
}

PassDirectory::~PassDirectory() {
    if (const int held = m_fd.load(); held >= 0) {
        ::close(held);
    }
}

// A whole path too long to open must stay unopenable; and without the directory, the
// whole path gives the answer (with its own reason).
bool PassDirectory::UseWholePath(const char* name) const {
    return m_path.size() + std::strlen(name) >= PATH_MAX || Descriptor() < 0;
}

platform::PresentFile PassDirectory::Open(const char* name) const {
    if (UseWholePath(name)) {
        return platform::PresentFile(m_path + name);
    }
    return platform::PresentFile(Descriptor(), name);
}

platform::PresentFile PassDirectory::Open(const char* name, const struct stat& known) const {
    if (UseWholePath(name)) {
        return platform::PresentFile(m_path + name);
    }
    return platform::PresentFile(Descriptor(), name, known);
}

int PassDirectory::Trouble(const char* name, const platform::PresentFile& file) const {
    const int error = file.Error();
    if (error == 0 || error == ENOENT || error == ENOTDIR) {
        return 0;
    }
    // A socket or a device may refuse the open itself; it is no file all the same.
    struct stat st;
    return Stat(name, st, true) == 0 && !S_ISREG(st.st_mode) ? 0 : error;
}

int PassDirectory::Stat(const char* name, struct stat& status, bool followLinks) const {
    if (UseWholePath(name)) {
        const std::string path = m_path + name;
        return followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    }
    return ::fstatat(Descriptor(), name, &status, followLinks ? 0 : AT_SYMLINK_NOFOLLOW);
}

int PassDirectory::ReadError(const char* name) const {
    const int answer = UseWholePath(name)
                           ? ::faccessat(AT_FDCWD, (m_path + name).c_str(), R_OK, AT_EACCESS)
                           : ::faccessat(Descriptor(), name, R_OK, AT_EACCESS);
    return answer == 0 ? 0 : errno;
}

bool PassDirectory::StatFile(const char* name, struct stat& status) const {
    return Stat(name, status, true) == 0 && S_ISREG(status.st_mode);
}

std::optional<OddType> PassDirectory::OddTypeOf(const char* name) const {
    struct stat status;
    if (Stat(name, status, true) != 0) {
        return Stat(name, status, false) == 0 && S_ISLNK(status.st_mode)
                   ? std::optional(OddType::DanglingLink)
                   : std::nullopt;
    }
    if (S_ISFIFO(status.st_mode)) {
        return OddType::Fifo;
    }
    if (S_ISSOCK(status.st_mode)) {
        return OddType::Socket;
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        return OddType::Device;
    }
    return std::nullopt;
}

} // namespace engine
