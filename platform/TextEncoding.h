#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// How a file's bytes are read for display; the comparison itself stays on bytes.
enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, ShiftJis, EucJp, Latin1 };

// Whose text a file most likely is, where its bytes read well both ways.
enum class TextLocale { Japanese, Other };

// The user's: Japanese when the locale (LC_ALL, else LC_CTYPE, else LANG) is "ja" or
// begins with "ja_".
TextLocale UserTextLocale();

// Judged on the whole file: a byte-order mark decides first (UTF-8, UTF-16 LE or BE);
// then UTF-16 without one, for a file with NUL bytes that reads as UTF-16 text; then the
// encoding among UTF-8, Shift_JIS (CP932) and EUC-JP in which the file has the fewest
// bytes that are no character, as long as they are a few (at most one for every eight
// characters of two or more bytes; a character cut by the file's end is no fault of
// the encoding). A file that is both Shift_JIS and EUC-JP throughout is the one whose
// reading has more kana. Else Latin-1, which reads any byte.
// A Japanese reading that Latin-1 reads as well (no C1 control byte 0x80-0x9F, no run of
// four or more bytes from 0xA0, so no two double-byte characters in a row) is a tie,
// which the locale breaks: Japanese keeps the Japanese reading, any other takes Latin-1
// ("Gr\xFC\xDFe aus K\xF6ln").
TextEncoding DetectTextEncoding(std::string_view wholeFile,
                                TextLocale locale = UserTextLocale());

// The length of the character at the start of bytes in the encoding (UTF-8: RFC 3629,
// no overlong forms, no surrogates, nothing above U+10FFFF; Shift_JIS and EUC-JP by
// their byte ranges), or 0 when the bytes begin with none. Only for these three.
size_t CharacterLength(TextEncoding encoding, std::string_view bytes);
size_t Utf8SequenceLength(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// How many bytes below 0x80 bytes starts with, counted eight at a time.
size_t AsciiPrefixLength(std::string_view bytes);

// The code point of one whole sequence, as Utf8SequenceLength measured it; a single byte
// stands for itself.
char32_t Utf8CodePoint(std::string_view sequence);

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

// A NUL byte among the first 8 KiB, which no text but UTF-16 holds: the mark of a file
// that is not text.
bool HasNulInHead(std::string_view bytes);

} // namespace platform
