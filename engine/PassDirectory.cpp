#include "engine/PassDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace engine {

PassDirectory::PassDirectory(const std::string& root, const std::string& prefix)
    : m_path(root + prefix) {
    // O_PATH needs no read permission, only what a lookup through it needs.
    m_fd = ::open(m_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

PassDirectory::~PassDirectory() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// A whole path too long to open must stay unopenable; and without the directory, the
// whole path gives the answer (with its own reason).
bool PassDirectory::UseWholePath(const char* name) const {
    return m_fd < 0 || m_path.size() + std::strlen(name) >= PATH_MAX;
}

platform::PresentFile PassDirectory::Open(const char* name) const {
    if (UseWholePath(name)) {
        return platform::PresentFile(m_path + name);
    }
    return platform::PresentFile(m_fd, name);
}

int PassDirectory::Trouble(const char* name, const platform::PresentFile& file) const {
    const int error = file.Error();
    if (error == 0 || error == ENOENT || error == ENOTDIR) {
        return 0;
    }
    // A socket or a device may refuse the open itself; it is no file all the same.
    struct stat st;
    const int found =
        UseWholePath(name) ? ::stat((m_path + name).c_str(), &st) : ::fstatat(m_fd, name, &st, 0);
    return found == 0 && !S_ISREG(st.st_mode) ? 0 : error;
}

} // namespace engine
