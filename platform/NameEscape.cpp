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
        } else if (length > 1 && IsLayoutControl(Utf8CodePoint(name.substr(pos, length)))) {
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\u%04X",
                          static_cast<unsigned>(Utf8CodePoint(name.substr(pos, length))));
            text += escape;
        } else {
            text.append(name, pos, length == 0 ? 1 : length);
        }
        pos += length == 0 ? 1 : length;
    }
    return text;
}

// Bytes from 0x80 on as \ooo when octalHigh, else as they are.
std::string Quoted(std::string_view name, bool octalHigh) {
    std::string text = "\"";
    for (const char byte : name) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += byte;
        } else if (const char letter = ControlLetter(c); letter != 0) {
            text += '\\';
            text += letter;
        } else if (IsControlByte(c) || (octalHigh && c >= 0x80)) {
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
    const bool git = how == NameEscape::GitPath;
    const bool quoted =
        how == NameEscape::ReportLine
            ? name.find_first_of("\n\r") != std::string_view::npos
            : std::any_of(name.begin(), name.end(), [git](char byte) {
                  const auto c = static_cast<unsigned char>(byte);
                  return c == '"' || c == '\\' || IsControlByte(c) || (git && c >= 0x80);
              });
    return quoted ? Quoted(name, git) : std::string(name);
}

} // namespace platform
