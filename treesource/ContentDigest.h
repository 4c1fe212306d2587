#pragma once

#include "platform/ByteStream.h"

#include <nettle/sha2.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace treesource {

using platform::ByteStream;

using Digest = std::array<uint8_t, SHA256_DIGEST_SIZE>;

// What tells two files' bytes apart without holding them: SHA-256 of the bytes and, when
// asked for, of the text once each CR before an LF is left out (none for a file with a
// NUL in its first 8 KiB, which is no text).
struct ContentDigest {
    uint64_t size = 0;
    Digest exact{};
    std::optional<Digest> acrossLineEnds;

    bool SameAs(const ContentDigest& other, bool ignoreLineEnds) const {
        if (size == other.size && exact == other.exact) {
            return true;
        }
        return ignoreLineEnds && acrossLineEnds && other.acrossLineEnds &&
               *acrossLineEnds == *other.acrossLineEnds;
    }
};

// Works out a ContentDigest from the bytes fed to it in order.
class DigestBuilder {
public:
    explicit DigestBuilder(bool acrossLineEnds);
    void Feed(const uint8_t* bytes, size_t size);
    ContentDigest Finish();

private:
    sha256_ctx m_exact;
    sha256_ctx m_text;
    bool m_acrossLineEnds;
    bool m_isText = true;
    bool m_pendingCr = false;
    uint64_t m_size = 0;
};

// The digest of a stream read to its end; nothing with error set when a read failed.
std::optional<ContentDigest> DigestStream(ByteStream& stream, bool acrossLineEnds, int& error);

} // namespace treesource
