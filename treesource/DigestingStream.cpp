/*
 * Passes reads through to another stream and feeds the bytes obtained to a DigestBuilder. Finish
 * reads what the caller left over, so the digest also covers a head read earlier.
 */
#include "treesource/DigestingStream.h"

#include <memory>

namespace treesource {

namespace {

constexpr size_t kBlock = 256 * 1024;

} // namespace

DigestingStream::DigestingStream(ByteStream& bytes, bool acrossLineEnds)
    : m_bytes(bytes), m_builder(acrossLineEnds) {}

ssize_t DigestingStream::Read(void* buffer, size_t size) {
    // A failure is final: reading on after it could give a digest with a gap.
    if (m_error != 0) {
        return -1;
    }
    const ssize_t got = m_bytes.Read(buffer, size);
    if (got < 0) {
        m_error = m_bytes.Error();
        return -1;
    }
    // Feeds the count obtained, since a read may fill only part of the buffer.
    m_builder.Feed(static_cast<const uint8_t*>(buffer), static_cast<size_t>(got));
    return got;
}

std::optional<ContentDigest> DigestingStream::Finish(int& error) {
    // Not cleared first: an archive of many small members would spend its time on that.
    const auto block = std::make_unique_for_overwrite<uint8_t[]>(kBlock);
    for (;;) {
        const ssize_t got = Read(block.get(), kBlock);
        if (got < 0) {
            error = m_error;
            return std::nullopt;
        }
        if (got == 0) {
            return m_builder.Finish();
        }
    }
}

} // namespace treesource
