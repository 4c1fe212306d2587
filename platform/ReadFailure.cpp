#include "platform/ReadFailure.h"

#include "platform/PresentFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

const char* KindOfNonFile(mode_t mode) {
    return S_ISDIR(mode)    ? std::strerror(EISDIR)
           : S_ISFIFO(mode) ? "Is a FIFO"
           : S_ISSOCK(mode) ? "Is a socket"
                            : "Is a device";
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

std::string WhyNotRead(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return KindOfNonFile(st.st_mode);
    }
    PresentFile file(path);
    if (!file.IsOpen()) {
        return std::strerror(file.Error() != 0 ? file.Error() : ENOENT);
    }
    if (int error = ReadError(file); error != 0) {
        return std::strerror(error);
    }
    return "Too large to be held in memory";
}

} // namespace platform
