/*
 * Makes text fit to show on a terminal by spelling out its control characters. EscapeControls
 * walks the text one character at a time, with ControlLength deciding what is a control, and
 * ForDescriptor applies it only when the descriptor is a terminal, so piped output keeps its exact
 * bytes.
 */
#include "platform/TerminalText.h"

#include "platform/TextEncoding.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform {

size_t ControlLength(std::string_view text, size_t pos) {
    // pos must lie inside the text; it is not checked.
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x20 || lead == 0x7F || (lead >= 0x80 && lead < 0xA0)) {
        return 1;
    }
    if (lead == 0xC2 && pos + 1 < text.size() &&
        static_cast<unsigned char>(text[pos + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[pos + 1]) < 0xA0) {
        return 2;
    }
    return 0;
}

namespace {

void AppendEscape(std::string& out, unsigned char byte) {
    static constexpr std::string_view kNamed = "\a\b\t\n\v\f\r";
    static constexpr std::string_view kLetters = "abtnvfr";
    out += '\\';
    // The two lists run in parallel: a line feed is found at index 3, where kLetters has n.
    if (size_t named = kNamed.find(static_cast<char>(byte)); named != std::string_view::npos) {
        out += kLetters[named];
        return;
    }
    // Three octal digits, always: ESC, 0x1B, becomes \033.
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

} // namespace

std::string EscapeControls(std::string_view text, std::string_view kept) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t control = ControlLength(text, i);
        if (control == 0) {
            // A character's continuation bytes (0x80 to 0xBF) are no controls of their own.
            size_t length = Utf8CharacterLength(text, i);
            out.append(text, i, length);
            i += length;
            continue;
        }
        // kept is matched byte by byte, so a two-byte control cannot be kept.
        if (control == 1 && kept.find(text[i]) != std::string_view::npos) {
            out += text[i++];
            continue;
        }
        // Both bytes of a two-byte control are written out: C2 9B becomes \302\233.
        for (size_t end = i + control; i < end; ++i) {
            AppendEscape(out, static_cast<unsigned char>(text[i]));
        }
    }
    return out;
}

std::string ForDescriptor(int fd, std::string_view text) {
    return ::isatty(fd) == 1 ? EscapeControls(text) : std::string(text);
}

bool IsDumbTerminal() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strcmp(term, "dumb") == 0;
}

} // namespace platform
