/*
 * Opens a file read-only and keeps the descriptor only if it is a regular file. The constructors
 * hand the fresh descriptor to Adopt, which either takes it over or closes it. The object then
 * owns it until Close, a move or destruction, and -1 in m_fd means not open.
 */
#include "platform/PresentFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// O_NONBLOCK keeps a FIFO without a writer from hanging the open; O_NOCTTY keeps a
// terminal device from becoming the terminal of a program that has none.
PresentFile::PresentFile(const std::string& path) {
    Adopt(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

PresentFile::PresentFile(int directoryFd, const char* name) {
    Adopt(::openat(directoryFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

PresentFile::PresentFile(int directoryFd, const char* name, const struct stat& known) {
    Adopt(::openat(directoryFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), known);
}

void PresentFile::Adopt(int fd) {
    struct stat st;
    // A failed open skips fstat, so errno still holds its reason when the other Adopt stores it;
    // st is then unset but never read.
    if (fd >= 0 && ::fstat(fd, &st) != 0) {
        ::close(fd);
        return;
    }
    Adopt(fd, st);
}

void PresentFile::Adopt(int fd, const struct stat& status) {
    if (fd < 0) {
        m_error = errno;
        return;
    }
    // m_error stays 0 here, which lets a caller tell a non-regular file from a failed open.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_size = status.st_size;
    m_hasBlocks = status.st_blocks > 0;
}

PresentFile::~PresentFile() {
    Close();
}

PresentFile::PresentFile(PresentFile&& other) noexcept
    : m_fd(other.m_fd), m_size(other.m_size), m_hasBlocks(other.m_hasBlocks),
      m_error(other.m_error) {
    // Without this both destructors would close the same descriptor.
    other.m_fd = -1;
}

PresentFile& PresentFile::operator=(PresentFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_size = other.m_size;
        m_hasBlocks = other.m_hasBlocks;
        m_error = other.m_error;
        other.m_fd = -1;
    }
    return *this;
}

ssize_t PresentFile::Read(void* buffer, size_t size) {
    for (;;) {
        ssize_t n = ::read(m_fd, buffer, size);
        // A signal that arrives before any byte was read is no failure: the read starts over.
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

ssize_t PresentFile::ReadFull(void* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = Read(static_cast<char*>(buffer) + done, size - done);
        if (n < 0) {
            return -1; // never a short count, which would pass for the end of the file
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

void PresentFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // Lets the destructor run after an explicit Close without closing twice.
        m_fd = -1;
    }
}

} // namespace platform
