#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// How a file's bytes are read for display; the comparison itself stays on bytes.
enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, ShiftJis, Latin1 };

// Judged on the whole file: a byte-order mark decides first (UTF-8, UTF-16 LE or BE),
// then valid UTF-8 (an empty or ASCII file too), else Shift_JIS (CP932) when every byte
// fits its lead and trail ranges, else Latin-1, which reads any byte.
TextEncoding DetectTextEncoding(std::string_view wholeFile);

// The length of the valid UTF-8 sequence at the start of bytes (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when there is none.
size_t Utf8SequenceLength(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

// The bytes of the character at pos of a text of any bytes: the valid UTF-8 sequence
// there, else the one byte, which then stands for itself.
inline size_t Utf8CharacterLength(std::string_view text, size_t pos) {
    const size_t length = Utf8SequenceLength(text.substr(pos));
    return length != 0 ? length : 1;
}

// CP932 by its byte ranges: single bytes 0x00-0x7F and the half-width katakana
// 0xA1-0xDF; a lead byte of an assigned row (JIS X 0208, the NEC and IBM extensions, the
// user-defined rows) followed by a trail byte 0x40-0x7E or 0x80-0xFC.
bool IsValidShiftJis(std::string_view bytes);

} // namespace platform
