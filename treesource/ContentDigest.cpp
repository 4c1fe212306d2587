/*
 * Hashes a byte stream with SHA-256 in one pass, chunk by chunk, and on request hashes it a second
 * time as text without the CR of each CR LF. Chunk borders do not change the result, because the
 * position and a CR awaiting its successor are kept between Feed calls. A NUL found early drops
 * the text digest.
 */
#include "treesource/ContentDigest.h"

#include "treesource/DigestingStream.h"

#include <cstring>

namespace treesource {

namespace {

constexpr uint64_t kTextProbe = 8192;
const uint8_t kCr = '\r';

} // namespace

DigestBuilder::DigestBuilder(bool acrossLineEnds) : m_acrossLineEnds(acrossLineEnds) {
    sha256_init(&m_exact);
    sha256_init(&m_text);
}

void DigestBuilder::Feed(const uint8_t* bytes, size_t size) {
    sha256_update(&m_exact, size, bytes);
    if (m_acrossLineEnds && m_isText && m_size < kTextProbe) {
        // Only the part of the chunk inside the probe is searched: with 8000 bytes already fed, a
        // chunk of 1000 has its first 192 looked at.
        const size_t probe = std::min<uint64_t>(size, kTextProbe - m_size);
        m_isText = std::memchr(bytes, 0, probe) == nullptr;
    }
    m_size += size;
    if (!m_acrossLineEnds || !m_isText) {
        return;
    }
    // Runs between the CRs that stand before an LF, so the text is hashed without them.
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        // The held CR is hashed once the next byte proves not to be LF: "a\r\r\n" is hashed as
        // "a\r\n".
        if (m_pendingCr) {
            m_pendingCr = false;
            if (bytes[i] != '\n') {
                sha256_update(&m_text, 1, &kCr);
            }
        }
        if (bytes[i] == '\r') {
            sha256_update(&m_text, i - start, bytes + start);
            start = i + 1;
            m_pendingCr = true;
        }
    }
    sha256_update(&m_text, size - start, bytes + start);
}

ContentDigest DigestBuilder::Finish() {
    ContentDigest digest;
    digest.size = m_size;
    sha256_digest(&m_exact, digest.exact.size(), digest.exact.data());
    if (m_acrossLineEnds && m_isText) {
        // A CR that ends the stream stands before no LF, so it counts as text.
        if (m_pendingCr) {
            sha256_update(&m_text, 1, &kCr);
        }
        Digest text;
        sha256_digest(&m_text, text.size(), text.data());
        digest.acrossLineEnds = text;
    }
    return digest;
}

std::optional<ContentDigest> DigestStream(ByteStream& stream, bool acrossLineEnds, int& error) {
    return DigestingStream(stream, acrossLineEnds).Finish(error);
}

} // namespace treesource
