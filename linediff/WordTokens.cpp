#include "linediff/WordTokens.h"

#include "linediff/LineHash.h"
#include "platform/TextEncoding.h"

namespace linediff {

namespace {

enum class CharClass { Letter, Blank, Single };

struct Char {
    uint32_t size;
    CharClass kind;
};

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
    const size_t size = platform::Utf8SequenceLength(rest);
    if (size == 0) {
        return {1, CharClass::Single};
    }
    return {static_cast<uint32_t>(size), WideClass(platform::Utf8CodePoint(rest.substr(0, size)))};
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
