#pragma once

#include <string>

namespace platform {

// Why a whole file could not be read for its text: an error of its path, its open or a
// read (errno; a directory is EISDIR), what else the path names (only regular files are
// read), or a size beyond memory. The windows and the command line word it.
struct ReadFailure {
    enum class Kind { Error, Fifo, Socket, Device, TooLarge };
    Kind kind = Kind::Error;
    int error = 0; // for Kind::Error
};

ReadFailure WhyNotRead(const std::string& path);

} // namespace platform
