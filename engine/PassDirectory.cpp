#include "PassDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstring>

PassDirectory::~PassDirectory() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

platform::PresentFile PassDirectory::Open(const char* name) {
    if (!m_tried) {
        m_path = m_root + m_prefix;
        // O_PATH needs no read permission, only what a lookup through it needs.
        m_fd = ::open(m_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        m_tried = true;
    }
    // A whole path too long to open must stay unopenable; and without the directory,
    // the whole path gives the answer (with its own reason).
    if (m_fd < 0 || m_path.size() + std::strlen(name) >= PATH_MAX) {
        return platform::PresentFile(m_path + name);
    }
    return platform::PresentFile(m_fd, name);
}
