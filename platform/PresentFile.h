#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

// A regular file opened for reading. Directories, FIFOs, sockets and devices count as
// not present, and opening never blocks on them.
class PresentFile {
public:
    PresentFile() = default;
    explicit PresentFile(const std::string& path);
    // The file name inside the directory open at directoryFd (an O_PATH descriptor will do).
    PresentFile(int directoryFd, const char* name);
    // The same, for a regular file whose status was just taken by its name: its size and
    // blocks come from known, which spares asking again.
    PresentFile(int directoryFd, const char* name, const struct stat& known);
    ~PresentFile();
    PresentFile(PresentFile&& other) noexcept;
    PresentFile& operator=(PresentFile&& other) noexcept;
    PresentFile(const PresentFile&) = delete;
    PresentFile& operator=(const PresentFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // Size at the time of opening.
    off_t Size() const { return m_size; }
    // False when the file had no blocks of its own when opened: an empty file, or a file
    // of /proc or /sys, whose size (0 or 4096) says nothing about what it holds.
    bool HasBlocks() const { return m_hasBlocks; }
    // Why the open failed (errno), or 0 when the file is open or is not a regular file.
    int Error() const { return m_error; }

    // Reads up to size bytes; returns the count (0 at the end) or -1 on a read error.
    ssize_t Read(void* buffer, size_t size);
    // Fills the buffer as far as the file allows: a short count means the end, -1 a read
    // error (also after part of the buffer was filled).
    ssize_t ReadFull(void* buffer, size_t size);

    void Close();

private:
    void Adopt(int fd);
    void Adopt(int fd, const struct stat& status);

    int m_fd = -1;
    off_t m_size = 0;
    bool m_hasBlocks = false;
    int m_error = 0;
};

} // namespace platform
