#include "platform/TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Whole files are checked, so runs of ASCII are skipped eight bytes at a time.
size_t AsciiPrefixLength(std::string_view bytes) {
    size_t pos = 0;
    for (; pos + 8 <= bytes.size(); pos += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + pos, sizeof word);
        if ((word & 0x8080808080808080u) != 0) {
            break;
        }
    }
    while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80) {
        ++pos;
    }
    return pos;
}

bool IsShiftJisSingle(unsigned char byte) {
    return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF);
}

// Rows 0x85, 0x86, 0xEB, 0xEC and 0xEF hold no character in CP932.
bool IsShiftJisLead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x84) || (byte >= 0x87 && byte <= 0x9F) ||
           (byte >= 0xE0 && byte <= 0xEA) || byte == 0xED || byte == 0xEE ||
           (byte >= 0xF0 && byte <= 0xFC);
}

bool IsShiftJisTrail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

} // namespace

size_t Utf8SequenceLength(std::string_view bytes) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || b(1) < low || b(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (!IsContinuation(b(i))) {
            return 0;
        }
    }
    return length;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t pos = 0;
    while (true) {
        pos += AsciiPrefixLength(bytes.substr(pos));
        if (pos == bytes.size()) {
            return true;
        }
        const size_t length = Utf8SequenceLength(bytes.substr(pos));
        if (length == 0) {
            return false;
        }
        pos += length;
    }
}

bool IsValidShiftJis(std::string_view bytes) {
    size_t pos = 0;
    while (true) {
        pos += AsciiPrefixLength(bytes.substr(pos));
        if (pos == bytes.size()) {
            return true;
        }
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (IsShiftJisSingle(byte)) {
            ++pos;
        } else if (IsShiftJisLead(byte) && pos + 1 < bytes.size() &&
                   IsShiftJisTrail(static_cast<unsigned char>(bytes[pos + 1]))) {
            pos += 2;
        } else {
            return false;
        }
    }
}

TextEncoding DetectTextEncoding(std::string_view wholeFile) {
    if (wholeFile.starts_with(kUtf8Bom)) {
        return TextEncoding::Utf8Bom;
    }
    if (wholeFile.starts_with(kUtf16LeBom)) {
        return TextEncoding::Utf16Le;
    }
    if (wholeFile.starts_with(kUtf16BeBom)) {
        return TextEncoding::Utf16Be;
    }
    if (IsValidUtf8(wholeFile)) {
        return TextEncoding::Utf8;
    }
    return IsValidShiftJis(wholeFile) ? TextEncoding::ShiftJis : TextEncoding::Latin1;
}

} // namespace platform
