#pragma once

#include <string>
#include <string_view>

namespace platform {

// The length of the control character that starts at pos: 1 for a C0 control or DEL,
// 2 for a C1 control U+0080 to U+009F in UTF-8 (terminals in UTF-8 mode obey those too),
// 1 for a byte 0x80 to 0x9F that starts no character (a C1 control to an 8-bit
// terminal), else 0.
size_t ControlLength(std::string_view text, size_t pos);

// The text as a terminal should receive it: each byte of a control character written as
// ls -b writes it (\n, \t, ..., else \ooo), so that a name cannot move the cursor, set
// the window title or clear the screen. Every other byte stays as it is, and so do the
// controls listed in kept (the tabs and line ends of a text, say).
std::string EscapeControls(std::string_view text, std::string_view kept = {});

// The text for the descriptor fd: escaped as above when it is a terminal, else as it is.
std::string ForDescriptor(int fd, std::string_view text);

// Whether TERM names a terminal that takes no escape sequences: no colours, no line
// rewritten in place.
bool IsDumbTerminal();

} // namespace platform
