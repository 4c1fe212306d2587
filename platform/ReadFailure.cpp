#include "platform/ReadFailure.h"

#include "platform/MemoryLimit.h"
#include "platform/PresentFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace platform {

namespace {

ReadFailure::Kind KindOfNonFile(mode_t mode) {
    // WhyNotRead has dealt with directories and regular files before this, so what is left over is
    // a device.
    return S_ISFIFO(mode)   ? ReadFailure::Kind::Fifo
           : S_ISSOCK(mode) ? ReadFailure::Kind::Socket
                            : ReadFailure::Kind::Device;
}

ReadFailure Error(int error) {
    return {ReadFailure::Kind::Error, error};
}

// Read to the end again: the error of a read that fails, 0 when all of it reads.
int ReadError(PresentFile& file) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t n = file.Read(buffer.data(), buffer.size());
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            return 0;
        }
    }
}

} // namespace

ReadFailure WhyNotRead(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return Error(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return Error(EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        return {KindOfNonFile(st.st_mode)};
    }
    PresentFile file(path);
    if (!file.IsOpen()) {
        return Error(file.Error() != 0 ? file.Error() : ENOENT);
    }
    // Beyond memory by its size alone: nothing need be read to know it.
    if (!FitsInMemory(static_cast<uint64_t>(file.Size()))) {
        return {ReadFailure::Kind::TooLarge};
    }
    if (int error = ReadError(file); error != 0) {
        return Error(error);
    }
    return {ReadFailure::Kind::TooLarge};
}

} // namespace platform
