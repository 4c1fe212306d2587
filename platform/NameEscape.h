#pragma once

#include <string>
#include <string_view>

namespace platform {

// How a file name (or a path) is written where a person reads it.
enum class NameEscape {
    // On the screen: C0 controls and DEL as \t, \n, \r or \xNN, C1 controls, the
    // bidirectional controls and the line and paragraph separators as \uXXXX, so that a
    // name can neither break a line of a question nor reorder what is shown; every other
    // byte as it is (bytes that are not UTF-8 included).
    Visible,
    // In a report of one name per line: a name holding a C0 control, DEL or a layout
    // control of Visible is quoted as git quotes unusual paths ("x\npasswd": \", \\,
    // \a \b \t \n \v \f \r, \ooo for the other control bytes and for each byte of a
    // layout control, other bytes from 0x80 on as they are), so that it can neither break
    // a line nor drive a terminal; every other name byte for byte.
    ReportLine,
    // In the header of a unified difference, where a tab ends the name: a name quoted as
    // above when it holds one of those, a quote or a backslash, or begins or ends with a
    // space, as diff quotes it.
    DiffHeader,
    // As git writes a path in its listings (core.quotePath, its default): a name holding
    // a control byte, a quote, a backslash or a byte from 0x80 on is quoted as above,
    // those bytes as \ooo too.
    GitPath,
};

std::string EscapeName(std::string_view name, NameEscape how);

} // namespace platform
