#include "linediff/WordTokens.h"

#include "linediff/LineHash.h"

namespace linediff {

namespace {

enum class CharClass { Letter, Blank, Single };

struct Char {
    uint32_t size;
    CharClass kind;
};

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

CharClass AsciiClass(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return CharClass::Letter;
    }
    return c == ' ' || c == '\t' ? CharClass::Blank : CharClass::Single;
}

// Two-byte characters from U+00C0 on are letters of the alphabets; U+0080 to U+00BF are
// signs and punctuation. Longer ones stand alone but for the ideographic space.
CharClass WideClass(uint32_t code) {
    if (code < 0x800) {
        return code >= 0xC0 && code != 0xD7 && code != 0xF7 ? CharClass::Letter : CharClass::Single;
    }
    return code == 0x3000 ? CharClass::Blank : CharClass::Single;
}

// The character at the front of rest; a byte that does not begin a well-formed sequence
// is a character of its own.
Char NextChar(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead < 0x80) {
        return {1, AsciiClass(lead)};
    }
    const uint32_t size = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (size == 0 || rest.size() < size) {
        return {1, CharClass::Single};
    }
    uint32_t code = lead & (0x7F >> size);
    for (uint32_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(rest[i]);
        if (!IsContinuation(byte)) {
            return {1, CharClass::Single};
        }
        code = code << 6 | (byte & 0x3F);
    }
    const bool overlong = (size == 3 && code < 0x800) || (size == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {1, CharClass::Single};
    }
    return {size, WideClass(code)};
}

} // namespace

std::vector<WordToken> WordTokens(std::string_view line) {
    std::vector<WordToken> tokens;
    uint32_t at = 0;
    const auto size = static_cast<uint32_t>(line.size());
    while (at < size) {
        const Char first = NextChar(line.substr(at));
        uint32_t end = at + first.size;
        if (first.kind != CharClass::Single) {
            while (end < size) {
                const Char next = NextChar(line.substr(end));
                if (next.kind != first.kind) {
                    break;
                }
                end += next.size;
            }
        }
        tokens.push_back(WordToken{at, end, HashLine(line.substr(at, end - at)),
                                   first.kind == CharClass::Blank});
        at = end;
    }
    return tokens;
}

} // namespace linediff
