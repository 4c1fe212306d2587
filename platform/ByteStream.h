#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform {

// The bytes of one file, read in order, from the disk or from elsewhere (an archive's
// member).
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Up to size bytes; the count, 0 at the end, or -1 with Error() set.
    virtual ssize_t Read(void* buffer, size_t size) = 0;
    virtual int Error() const = 0;
};

} // namespace platform
