/*
 * Reads an input whole, whatever its kind, and turns each failure into an errno value. Standard
 * input and FIFOs go through one read loop until end of file, other paths through ReadPresentFile.
 * Running out of memory on either way ends in the same handler.
 */
#include "platform/WholeInput.h"

#include "platform/PresentFile.h"
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace platform {

namespace {

// On a failed read, what came before it stays in bytes. The descriptor remains the caller's to
// close.
int ReadStream(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            return 0;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// Why a present file did not open: its own errno, or what it is instead.
int WhyNotPresent(const std::string& path) {
    // ReadPresentFile tells only success or failure, so the file is opened once more for the
    // reason.
    PresentFile file(path);
    if (file.Error() != 0) {
        return file.Error();
    }
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        return errno;
    }
    return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
}

} // namespace

bool IsStreamInput(const std::string& path) {
    struct stat status;
    return path == "-" || (::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
}

int ReadWholeInput(const std::string& path, std::string& bytes) {
    try {
        if (path == "-") {
            return ReadStream(STDIN_FILENO, bytes);
        }
        if (IsStreamInput(path)) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                return errno;
            }
            const int error = ReadStream(fd, bytes);
            ::close(fd);
            return error;
        }
        bytes.clear();
        if (IsNullDevice(path)) {
            return 0;
        }
        return ReadPresentFile(path, bytes) ? 0 : WhyNotPresent(path);
    } catch (const std::bad_alloc&) {
        bytes.clear();
        // clear() alone keeps the capacity, which may be large just when memory is short.
        bytes.shrink_to_fit();
        return ENOMEM;
    }
}

} // namespace platform
