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

// The length of the layout control that starts at pos, or 0.
size_t LayoutControlAt(std::string_view name, size_t pos) {
    const size_t length = Utf8SequenceLength(name.substr(pos));
    return length > 1 && IsLayoutControl(Utf8CodePoint(name.substr(pos, length))) ? length : 0;
}

void AppendVisibleControl(std::string& text, unsigned char c) {
    char escape[8];
    // Only tab, LF and CR keep their letter here; the other controls go out in hex, so a bell is
    // \x07 although ControlLetter knows it as 'a'.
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
        } else if (LayoutControlAt(name, pos) != 0) {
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

bool HoldsControl(std::string_view name) {
    for (size_t pos = 0; pos < name.size(); ++pos) {
        if (IsControlByte(static_cast<unsigned char>(name[pos])) || LayoutControlAt(name, pos) != 0) {
            return true;
        }
    }
    return false;
}

void AppendOctal(std::string& text, unsigned char c) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\%03o", c);
    text += escape;
}

// As git quotes a path: a layout control's bytes in octal too, so that it cannot act,
// and with octalHigh every byte from 0x80 on.
std::string Quoted(std::string_view name, bool octalHigh) {
    std::string text = "\"";
    for (size_t pos = 0; pos < name.size(); ++pos) {
        const unsigned char c = static_cast<unsigned char>(name[pos]);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += name[pos];
        } else if (const char letter = ControlLetter(c); letter != 0) {
            text += '\\';
            text += letter;
        } else if (IsControlByte(c) || (octalHigh && c >= 0x80)) {
            AppendOctal(text, c);
        } else if (const size_t length = LayoutControlAt(name, pos); length != 0) {
            for (const char byte : name.substr(pos, length)) {
                AppendOctal(text, static_cast<unsigned char>(byte));
            }
            pos += length - 1;
        } else {
            text += name[pos];
        }
    }
    return text + "\"";
}

// diff quotes a header name that could be misread: one holding a quote, a backslash or a
// control, and one whose first or last character is a space, which patch would drop.
bool NeedsDiffQuotes(std::string_view name) {
    return name.find_first_of("\"\\") != std::string_view::npos || HoldsControl(name) ||
           (!name.empty() && (name.front() == ' ' || name.back() == ' '));
}

} // namespace

std::string EscapeName(std::string_view name, NameEscape how) {
    if (how == NameEscape::Visible) {
        return Visible(name);
    }
    if (how == NameEscape::GitPath) {
        const bool quoted = std::any_of(name.begin(), name.end(), [](char byte) {
            const auto c = static_cast<unsigned char>(byte);
            return c == '"' || c == '\\' || c >= 0x80 || IsControlByte(c);
        });
        return quoted ? Quoted(name, true) : std::string(name);
    }
    const bool quoted = how == NameEscape::ReportLine ? HoldsControl(name) : NeedsDiffQuotes(name);
    return quoted ? Quoted(name, false) : std::string(name);
}

} // namespace platform
