// The matcher of the directory search against the plain recursive reading of its rules:
// "*" any run of characters, "?" one character, every other byte itself, where a
// character is a UTF-8 lead byte with all its continuation bytes, or else one byte.
#include "platform/FileFind.h"
#include "tests/fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

namespace {

bool Continuation(unsigned char c) {
    return c >= 0x80 && c <= 0xBF;
}

// The bytes of the character at pos.
size_t CharacterAt(const std::string& text, size_t pos) {
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    if (text.size() - pos < length) {
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!Continuation(static_cast<unsigned char>(text[pos + i]))) {
            return 1;
        }
    }
    return length;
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
