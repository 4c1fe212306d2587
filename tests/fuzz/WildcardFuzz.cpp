// The matcher of the directory search against the plain recursive reading of its rules:
// "*" any run of characters, "?" one character, every other byte itself, where a
// character is a valid UTF-8 sequence (RFC 3629: shortest form, no surrogates, at most
// U+10FFFF), or else one byte.
#include "platform/FileFind.h"
#include "tests/fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

namespace {

// The bytes of the character at pos: decoded, then judged by its code point and length.
size_t CharacterAt(const std::string& text, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    const size_t length = lead >= 0xF8   ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 1;
    if (length == 1 || text.size() - pos < length) {
        return 1;
    }
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 1;
        }
        code = code << 6 | (byte(i) & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid =
        code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? length : 1;
}

class ReferenceMatch {
public:
    ReferenceMatch(const std::string& pattern, const std::string& name)
        : m_pattern(pattern), m_name(name), m_known((pattern.size() + 1) * (name.size() + 1), -1) {}

    bool From(size_t p, size_t n) {
        signed char& known = m_known[p * (m_name.size() + 1) + n];
        if (known < 0) {
            known = Decide(p, n);
        }
        return known == 1;
    }

private:
    bool Decide(size_t p, size_t n) {
        if (p == m_pattern.size()) {
            return n == m_name.size();
        }
        bool more = n < m_name.size();
        switch (m_pattern[p]) {
        case '*':
            return From(p + 1, n) || (more && From(p, n + CharacterAt(m_name, n)));
        case '?':
            return more && From(p + 1, n + CharacterAt(m_name, n));
        default:
            return more && m_pattern[p] == m_name[n] && From(p + 1, n + 1);
        }
    }

    const std::string& m_pattern;
    const std::string& m_name;
    std::vector<signed char> m_known;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::string pattern = input.ConsumeRandomLengthString(256);
    // A name has at most 255 bytes; a little more costs the reference its time.
    std::string name = input.ConsumeBytesAsString(300);
    bool expected = ReferenceMatch(pattern, name).From(0, 0);
    if (platform::MatchesPattern(pattern, name) != expected) {
        Mismatch("pattern \"" + Printable(pattern) + "\" name \"" + Printable(name) + "\" should " +
                 (expected ? "match" : "not match"));
    }
    return 0;
}
