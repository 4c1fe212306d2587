#include "platform/NameEscape.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// The escape letters shared by both forms; 0 where a control has none.
char ControlLetter(unsigned char c) {
    switch (c) {
    case '\a':
        return 'a';
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\v':
        return 'v';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    default:
        return 0;
    }
}

bool IsControlByte(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

char32_t CodePoint(std::string_view sequence) {
    const auto byte = [&](size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(sequence[i]));
    };
    switch (sequence.size()) {
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
               (byte(3) & 0x3F);
    default:
        return byte(0);
    }
}

// Characters that change how the text around them is laid out without showing themselves.
bool IsLayoutControl(char32_t code) {
    return (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void AppendVisibleControl(std::string& text, unsigned char c) {
    char escape[8];
    if (const char letter = ControlLetter(c); letter == 't' || letter == 'n' || letter == 'r') {
        std::snprintf(escape, sizeof escape, "\\%c", letter);
    } else {
        std::snprintf(escape, sizeof escape, "\\x%02x", c);
    }
    text += escape;
}

std::string Visible(std::string_view name) {
    std::string text;
    text.reserve(name.size());
    for (size_t pos = 0; pos < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[pos]);
        const size_t length = Utf8SequenceLength(name.substr(pos));
        if (IsControlByte(c)) {
            AppendVisibleControl(text, c);
        } else if (length > 1 && IsLayoutControl(CodePoint(name.substr(pos, length)))) {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\u%04X",
                          static_cast<unsigned>(CodePoint(name.substr(pos, length))));
            text += escape;
        } else {
            text.append(name, pos, length == 0 ? 1 : length);
        }
        pos += length == 0 ? 1 : length;
    }
    return text;
}

std::string Quoted(std::string_view name) {
    std::string text = "\"";
    for (const char byte : name) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += byte;
        } else if (const char letter = ControlLetter(c); letter != 0) {
            text += '\\';
            text += letter;
        } else if (IsControlByte(c)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            text += escape;
        } else {
            text += byte;
        }
    }
    return text + "\"";
}

} // namespace

std::string EscapeName(std::string_view name, NameEscape how) {
    if (how == NameEscape::Visible) {
        return Visible(name);
    }
    const bool quoted = how == NameEscape::ReportLine
                            ? name.find_first_of("\n\r") != std::string_view::npos
                            : std::any_of(name.begin(), name.end(), [](char byte) {
                                  return byte == '"' || byte == '\\' ||
                                         IsControlByte(static_cast<unsigned char>(byte));
                              });
    return quoted ? Quoted(name) : std::string(name);
}

} // namespace platform
