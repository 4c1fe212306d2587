#pragma once

#include "treesource/TreeSource.h"

namespace treesource {

// A stream's bytes as they are read, each fed to a digest on its way, so that whatever
// reads the head of a file (to tell what it is) leaves the digest whole.
class DigestingStream : public ByteStream {
public:
    DigestingStream(ByteStream& bytes, bool acrossLineEnds);
    ssize_t Read(void* buffer, size_t size) override;
    int Error() const override { return m_error; }
    // The digest of all the bytes once the rest is read; nothing with error set when a
    // read failed.
    std::optional<ContentDigest> Finish(int& error);

private:
    ByteStream& m_bytes;
    DigestBuilder m_builder;
    int m_error = 0;
};

} // namespace treesource
