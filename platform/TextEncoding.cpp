/*
 * Tells which encoding a file's bytes are in, and holds the character-length rules this rests on.
 * DetectTextEncoding has ByteReading look for byte order marks, then for UTF-16, then tally the
 * whole file as UTF-8, Shift-JIS and EUC-JP and weigh the tallies, with Latin-1 as the last
 * resort. The locale comes in only afterwards, to settle short accented text that also reads as
 * Japanese. The length functions return 0 for bytes that begin no character and expect at least
 * one byte. No state is kept between calls.
 */
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr size_t kBinaryHead = 8192;
// Characters of two or more bytes for each byte that is none, at least.
constexpr size_t kGoodPerBad = 8;

unsigned char Byte(std::string_view bytes, size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// ASCII and the half-width katakana 0xA1 to 0xDF stand alone; they are tested before the lead
// bytes.
bool IsShiftJisSingle(unsigned char byte) {
    return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF);
}

// Rows 0x85, 0x86, 0xEB, 0xEC and 0xEF hold no character in CP932.
bool IsShiftJisLead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x84) || (byte >= 0x87 && byte <= 0x9F) ||
           (byte >= 0xE0 && byte <= 0xEA) || byte == 0xED || byte == 0xEE ||
           (byte >= 0xF0 && byte <= 0xFC);
}

// The range takes in ASCII letters and the backslash, so a trail byte can be told from a character
// of its own only by reading forward from a character's start.
bool IsShiftJisTrail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

size_t ShiftJisCharLength(std::string_view bytes) {
    const unsigned char lead = Byte(bytes, 0);
    if (IsShiftJisSingle(lead)) {
        return 1;
    }
    return IsShiftJisLead(lead) && bytes.size() > 1 && IsShiftJisTrail(Byte(bytes, 1)) ? 2 : 0;
}

bool IsEucByte(unsigned char byte) {
    return byte >= 0xA1 && byte <= 0xFE;
}

// JIS X 0208 in two bytes 0xA1-0xFE; half-width katakana behind 0x8E; JIS X 0212 in
// three bytes behind 0x8F.
size_t EucJpCharLength(std::string_view bytes) {
    const unsigned char lead = Byte(bytes, 0);
    if (lead < 0x80) {
        return 1;
    }
    // Every form but ASCII needs a second byte, so a lone lead at the end yields 0.
    if (bytes.size() < 2) {
        return 0;
    }
    const unsigned char second = Byte(bytes, 1);
    if (IsEucByte(lead)) {
        return IsEucByte(second) ? 2 : 0;
    }
    if (lead == 0x8E) {
        return second >= 0xA1 && second <= 0xDF ? 2 : 0;
    }
    if (lead == 0x8F) {
        return bytes.size() > 2 && IsEucByte(second) && IsEucByte(Byte(bytes, 2)) ? 3 : 0;
    }
    return 0;
}

// How the whole file reads in one encoding.
struct Tally {
    size_t bad = 0;       // bytes that begin no character
    size_t multibyte = 0; // characters of two or more bytes
    size_t kana = 0;      // full-width hiragana and katakana
    // Two bad bytes need at least 16 multibyte characters to be excused. A tally without bad bytes
    // passes even when it has no multibyte characters.
    bool Tolerable() const { return bad * kGoodPerBad <= multibyte; }
};

// Kana are frequent in real Japanese text, so their number helps to tell Shift-JIS from EUC-JP
// when both fit. Half-width katakana do not count: they have one byte in Shift-JIS, and in EUC-JP
// their lead 0x8E is not among those tested.
bool IsKana(TextEncoding encoding, std::string_view character) {
    if (character.size() != 2) {
        return false;
    }
    const unsigned char lead = Byte(character, 0);
    const unsigned char trail = Byte(character, 1);
    if (encoding == TextEncoding::ShiftJis) {
        return (lead == 0x82 && trail >= 0x9F) || (lead == 0x83 && trail <= 0x96);
    }
    return encoding == TextEncoding::EucJp && (lead == 0xA4 || lead == 0xA5);
}

// A character that only the end of the file cut: its lead byte and what follows fit.
bool IsCutAtEnd(TextEncoding encoding, std::string_view rest) {
    // No character here is longer than four bytes, so with four or more left the end of the file
    // is not what cut it.
    if (rest.size() >= 4) {
        return false;
    }
    const unsigned char lead = Byte(rest, 0);
    switch (encoding) {
    case TextEncoding::Utf8: {
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // E3 81 at the end passes: the lead asks for three bytes, two are there and the second is
        // a continuation byte.
        return lead >= 0xC2 && lead <= 0xF4 && rest.size() < length &&
               std::all_of(rest.begin() + 1, rest.end(),
                           [](char c) { return IsContinuation(static_cast<unsigned char>(c)); });
    }
    case TextEncoding::ShiftJis:
        return rest.size() == 1 && IsShiftJisLead(lead);
    case TextEncoding::EucJp:
        return (rest.size() == 1 && (IsEucByte(lead) || lead == 0x8E || lead == 0x8F)) ||
               (rest.size() == 2 && lead == 0x8F && IsEucByte(Byte(rest, 1)));
    default:
        return false;
    }
}

Tally TallyOf(TextEncoding encoding, std::string_view bytes) {
    Tally tally;
    size_t pos = 0;
    while (true) {
        // Skipping happens only at a character's start; elsewhere it could swallow a Shift-JIS
        // trail byte in the ASCII range.
        pos += AsciiPrefixLength(bytes.substr(pos));
        if (pos == bytes.size()) {
            return tally;
        }
        const std::string_view rest = bytes.substr(pos);
        const size_t length = CharacterLength(encoding, rest);
        if (length == 0) {
            // A cut character ends the count without being held against the encoding, so a file
            // truncated in mid-character can still have no bad bytes.
            if (IsCutAtEnd(encoding, rest)) {
                return tally;
            }
            ++tally.bad;
            // Only one byte is passed over, so that reading can fall back into step at the very
            // next one.
            ++pos;
            continue;
        }
        if (length > 1) {
            ++tally.multibyte;
            tally.kana += IsKana(encoding, rest.substr(0, length)) ? 1 : 0;
        }
        pos += length;
    }
}

// UTF-16 in the given order: whole units, the NUL bytes almost all in the high halves
// (ASCII, line ends), and few units control characters or lone surrogates, which binary
// data would give by the dozen.
bool ReadsAsUtf16(std::string_view bytes, bool littleEndian) {
    if (bytes.size() % 2 != 0) {
        return false;
    }
    const size_t units = bytes.size() / 2;
    size_t highNuls = 0;
    size_t lowNuls = 0;
    size_t odd = 0;
    for (size_t i = 0; i < units; ++i) {
        const unsigned char first = Byte(bytes, 2 * i);
        const unsigned char second = Byte(bytes, 2 * i + 1);
        // In little-endian order the letter A is 41 00, so the second byte is the high half, here
        // 0.
        const unsigned char high = littleEndian ? second : first;
        const unsigned char low = littleEndian ? first : second;
        highNuls += high == 0 ? 1 : 0;
        lowNuls += low == 0 ? 1 : 0;
        const bool control =
            high == 0 && low < 0x20 && low != '\t' && low != '\n' && low != '\r' && low != '\f';
        const bool surrogate = high >= 0xD8 && high <= 0xDF;
        odd += control ? 1 : 0;
        if (surrogate) {
            const bool leading = high < 0xDC;
            // The high half of the next unit: for i = 0 it is byte 3 in little-endian order and
            // byte 2 in big-endian.
            const size_t nextHigh = 2 * i + 2 + (littleEndian ? 1 : 0);
            // The 0 used after the last unit is no trailing surrogate, so a leading one at the
            // very end counts as odd.
            const unsigned char next = i + 1 < units ? Byte(bytes, nextHigh) : 0;
            if (leading && next >= 0xDC && next <= 0xDF) {
                // The pair is one character, so its second unit is skipped and not taken for a
                // lone surrogate.
                ++i;
            } else {
                ++odd;
            }
        }
    }
    // A hundred ASCII letters in little-endian order give 100 high NULs and no low ones and pass;
    // read as big-endian they give no high NULs and fail. Of 200 units at most 2 may be odd.
    return highNuls > 0 && highNuls >= 4 * lowNuls && odd * 100 <= units;
}

TextEncoding BetterJapanese(const Tally& shiftJis, const Tally& eucJp) {
    // Fewer bad bytes decide first, and kana only between equals; if those are equal too,
    // Shift-JIS is taken.
    if (shiftJis.bad != eucJp.bad) {
        return shiftJis.bad < eucJp.bad ? TextEncoding::ShiftJis : TextEncoding::EucJp;
    }
    return eucJp.kana > shiftJis.kana ? TextEncoding::EucJp : TextEncoding::ShiftJis;
}

} // namespace

// Expects one whole sequence already checked by Utf8SequenceLength, since nothing is verified
// here. E3 81 82 gives 0x3000 + 0x40 + 0x02 = U+3042.
char32_t Utf8CodePoint(std::string_view sequence) {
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

size_t Utf8SequenceLength(std::string_view bytes) {
    const unsigned char lead = Byte(bytes, 0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length;
    // These bounds apply to the second byte alone. They are narrowed after E0 and F0 to refuse
    // overlong forms, after ED to refuse surrogates and after F4 to refuse code points above
    // U+10FFFF.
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
        // Continuation bytes, the leads C0 and C1, which could only begin overlong forms, and
        // everything from F5 up end here.
        return 0;
    }
    if (bytes.size() < length || Byte(bytes, 1) < low || Byte(bytes, 1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (!IsContinuation(Byte(bytes, i))) {
            return 0;
        }
    }
    return length;
}

size_t CharacterLength(TextEncoding encoding, std::string_view bytes) {
    switch (encoding) {
    case TextEncoding::ShiftJis:
        return ShiftJisCharLength(bytes);
    case TextEncoding::EucJp:
        return EucJpCharLength(bytes);
    // Every other encoding value is measured as UTF-8, the one with a byte order mark included.
    default:
        return Utf8SequenceLength(bytes);
    }
}

// Whole files are checked, so runs of ASCII are skipped eight bytes at a time.
size_t AsciiPrefixLength(std::string_view bytes) {
    size_t pos = 0;
    for (; pos + 8 <= bytes.size(); pos += 8) {
        uint64_t word;
        // memcpy, because the position need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + pos, sizeof word);
        // The mask picks the top bit of each byte, so byte order does not matter. A hit only says
        // that one of the eight is not ASCII; the loop below finds which.
        if ((word & 0x8080808080808080u) != 0) {
            break;
        }
    }
    while (pos < bytes.size() && Byte(bytes, pos) < 0x80) {
        ++pos;
    }
    return pos;
}

// Stricter than the tally: one bad byte fails the whole text, and so does a character cut off at
// the end. Empty text is valid.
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
        // Length 0 also stands for a lead byte with nothing after it, so a cut last character
        // makes the text invalid.
        const size_t length = ShiftJisCharLength(bytes.substr(pos));
        if (length == 0) {
            return false;
        }
        pos += length;
    }
}

bool HasNulInHead(std::string_view bytes) {
    // A NUL beyond the first 8192 bytes goes unnoticed, which bounds the work on a large file.
    return std::memchr(bytes.data(), 0, std::min(bytes.size(), kBinaryHead)) != nullptr;
}

TextLocale UserTextLocale() {
    // The first variable that is set and not empty decides alone: LC_ALL=C gives Other even when
    // LANG is ja_JP.UTF-8.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            const std::string_view locale = value;
            return locale == "ja" || locale.starts_with("ja_") ? TextLocale::Japanese
                                                               : TextLocale::Other;
        }
    }
    return TextLocale::Other;
}

namespace {

// Latin-1 text: letters from 0xA0 on between ASCII, never a C1 control, never as many in
// a row as two double-byte characters take.
bool ReadsAsLatin1Text(std::string_view bytes) {
    constexpr size_t kJapaneseRun = 4;
    size_t run = 0;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            run = 0;
        } else if (c < 0xA0 || ++run >= kJapaneseRun) {
            return false;
        }
    }
    return true;
}

TextEncoding ByteReading(std::string_view wholeFile) {
    // Marks are looked at first, since they settle the matter whatever the rest of the file holds.
    if (wholeFile.starts_with(kUtf8Bom)) {
        return TextEncoding::Utf8Bom;
    }
    if (wholeFile.starts_with(kUtf16LeBom)) {
        return TextEncoding::Utf16Le;
    }
    if (wholeFile.starts_with(kUtf16BeBom)) {
        return TextEncoding::Utf16Be;
    }
    // ReadsAsUtf16 needs a NUL in some high half, so without any NUL it need not be tried. If
    // neither order fits, the NUL counts as ASCII in the tallies below.
    if (std::memchr(wholeFile.data(), 0, wholeFile.size()) != nullptr) {
        for (const bool littleEndian : {true, false}) {
            if (ReadsAsUtf16(wholeFile, littleEndian)) {
                return littleEndian ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
            }
        }
    }
    const Tally utf8 = TallyOf(TextEncoding::Utf8, wholeFile);
    // UTF-8 without a bad byte wins before the Japanese encodings are tried, as its byte patterns
    // rarely arise by chance while theirs fit many other texts. Pure ASCII ends here too.
    if (utf8.bad == 0) {
        return TextEncoding::Utf8;
    }
    const Tally shiftJis = TallyOf(TextEncoding::ShiftJis, wholeFile);
    const Tally eucJp = TallyOf(TextEncoding::EucJp, wholeFile);
    const TextEncoding japanese = BetterJapanese(shiftJis, eucJp);
    const Tally& best = japanese == TextEncoding::ShiftJis ? shiftJis : eucJp;
    if (best.bad == 0) {
        return japanese;
    }
    // The fewest bad bytes wins, UTF-8 on a tie.
    if (utf8.Tolerable() && (utf8.bad <= best.bad || !best.Tolerable())) {
        // With 40 multibyte characters and 3 bad bytes UTF-8 is tolerable, as 3 * 8 = 24, and it
        // wins unless a tolerable Japanese reading has fewer than 3.
        return TextEncoding::Utf8;
    }
    // Latin-1 gives every byte a meaning, so it can take whatever nothing else fits.
    return best.Tolerable() ? japanese : TextEncoding::Latin1;
}

} // namespace

TextEncoding DetectTextEncoding(std::string_view wholeFile, TextLocale locale) {
    const TextEncoding reading = ByteReading(wholeFile);
    const bool japanese = reading == TextEncoding::ShiftJis || reading == TextEncoding::EucJp;
    // The Latin-1 word étude is E9 74 75 64 65, and E9 74 is also a valid Shift-JIS pair. Outside
    // a Japanese locale such text is given back as Latin-1; in one, the Japanese reading stands.
    if (japanese && locale != TextLocale::Japanese && ReadsAsLatin1Text(wholeFile)) {
        return TextEncoding::Latin1;
    }
    return reading;
}

} // namespace platform
