#pragma once

#include "platform/ByteStream.h"
#include "platform/PresentFile.h"

#include <cerrno>
#include <utility>

namespace platform {

// The bytes of an open file of the disk, from where it stands, as a stream.
class FileStream : public ByteStream {
public:
    explicit FileStream(PresentFile file) : m_file(std::move(file)) {}
    ssize_t Read(void* buffer, size_t size) override {
        const ssize_t got = m_file.Read(buffer, size);
        m_error = got < 0 ? errno : 0;
        return got;
    }
    int Error() const override { return m_error; }

private:
    PresentFile m_file;
    int m_error = 0;
};

} // namespace platform
