/*
 * Turns the bytes of names, paths and file lines into text for the screen, and text back into
 * bytes. DisplayText keeps each undecodable byte as a lone surrogate, which TextBytes turns back
 * into that byte. NameDisplayText and DecodeLine produce text for reading only: the first falls
 * back to Shift_JIS and then to hex escapes, the second decodes by the file's encoding and marks
 * bad bytes with U+FFFD, so the original bytes cannot be recovered from either.
 */
#include "ui/common/TextConversion.h"

#include "platform/CurrentDirectory.h"
#include "platform/NameEscape.h"
#include "platform/TextEncoding.h"

#include <QStringDecoder>

namespace ui {

namespace {

// Lone low surrogates U+DC80..U+DCFF stand for the bytes 0x80..0xFF that do not decode.
constexpr char16_t kEscapeBase = 0xDC00;

// Expected only at the start of a file, so DecodeLine drops it where a line has it and takes other
// lines whole.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The lead byte takes the top bits and each following byte six more: U+3042 becomes E3 81 82.
// Surrogates must be combined or replaced before the call, as TextBytes does.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Valid sequences stay readable and each other byte becomes four characters, e.g. byte 0x83 gives
// \x83. Stepping one byte past a bad one lets decoding resume at the next valid sequence.
QString EscapedUtf8(std::string_view bytes) {
    QString text;
    size_t pos = 0;
    while (pos < bytes.size()) {
        if (size_t length = platform::Utf8SequenceLength(bytes.substr(pos)); length != 0) {
            text += QString::fromUtf8(bytes.data() + pos, static_cast<qsizetype>(length));
            pos += length;
        } else {
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(bytes[pos]), 2, 16,
                                                QLatin1Char('0'));
            ++pos;
        }
    }
    return text;
}

QString Utf8Text(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// CP932, with its NEC and IBM extensions. False in ok when a byte did not decode;
// stateless, so a lead byte at the end counts as that instead of vanishing unseen.
QString ShiftJisText(std::string_view bytes, bool& ok) {
    QStringDecoder shiftJis("Shift_JIS", QStringConverter::Flag::Stateless);
    const QString decoded =
        shiftJis.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Without a Shift_JIS decoder in Qt, isValid is false and the caller falls back just as it
    // does for undecodable bytes.
    ok = shiftJis.isValid() && !shiftJis.hasError();
    return decoded;
}

// UTF-8 is tried first because its strict form rarely fits other text by chance. Shift_JIS is all
// or nothing: one bad byte sends the whole component to the hex escapes.
QString NameComponentText(std::string_view name) {
    if (platform::IsValidUtf8(name)) {
        return Utf8Text(name);
    }
    bool ok;
    const QString decoded = ShiftJisText(name, ok);
    return ok ? decoded : EscapedUtf8(name);
}

// A line of whole units, as a UTF-16 file's lines are split (linediff::LineList::
// SplitUtf16); a byte left over at the end of a file of odd length shows as U+FFFD. The
// byte-order mark is not shown.
QString Utf16Text(std::string_view line, bool littleEndian) {
    // Through unsigned char, since a negative char would be sign-extended and fill the other half
    // of the unit with ones.
    const auto byte = [&](size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(line[i]));
    };
    QString text;
    text.reserve(static_cast<qsizetype>(line.size() / 2 + 1));
    for (size_t i = 0; i + 1 < line.size(); i += 2) {
        // Bytes 42 30 in little-endian order give 0x42 | 0x30 << 8 = 0x3042; big-endian files hold
        // the same unit as 30 42.
        text += QChar(littleEndian ? static_cast<char16_t>(byte(i) | byte(i + 1) << 8)
                                   : static_cast<char16_t>(byte(i) << 8 | byte(i + 1)));
    }
    if (line.size() % 2 == 1) {
        text += QChar(QChar::ReplacementCharacter);
    }
    if (text.startsWith(QChar(QChar::ByteOrderMark))) {
        text.remove(0, 1);
    }
    return text;
}

// A run of whole characters. Qt gives U+001A (SUB) for what its table lacks; in a run
// without the byte 0x1A, that is a character CP932 or EUC-JP leaves unassigned.
QString RunText(std::string_view run, platform::TextEncoding encoding) {
    using platform::TextEncoding;
    if (encoding == TextEncoding::Utf8) {
        return Utf8Text(run);
    }
    // Everything but UTF-8 and Shift_JIS is decoded as EUC-JP here, so callers pass no other
    // encoding.
    QStringDecoder decoder(encoding == TextEncoding::ShiftJis ? "Shift_JIS" : "EUC-JP",
                           QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(run.data(), static_cast<qsizetype>(run.size())));
    // With a real 0x1A in the run the two cases cannot be told apart, so the text is left as
    // decoded.
    if (run.find('\x1A') == std::string_view::npos) {
        text.replace(QChar(0x1A), QChar(QChar::ReplacementCharacter));
    }
    return text;
}

// Each byte that begins no character of the encoding shows as one U+FFFD, so a file
// with a few of them still reads as what it is.
QString TolerantText(std::string_view line, platform::TextEncoding encoding) {
    if (encoding == platform::TextEncoding::Utf8 && platform::IsValidUtf8(line)) {
        return Utf8Text(line);
    }
    QString text;
    size_t runStart = 0;
    size_t pos = 0;
    while (pos < line.size()) {
        // Whole characters only move pos; runStart stays behind so that the run is decoded in one
        // call when a bad byte or the end of the line is reached.
        if (const size_t length = platform::CharacterLength(encoding, line.substr(pos));
            length != 0) {
            pos += length;
            continue;
        }
        // For a, FF, b in UTF-8: the run "a" is added, then U+FFFD, and the next run starts at
        // index 2 and is added after the loop.
        text += RunText(line.substr(runStart, pos - runStart), encoding);
        text += QChar(QChar::ReplacementCharacter);
        runStart = ++pos;
    }
    text += RunText(line.substr(runStart), encoding);
    return text;
}

} // namespace

QString NameDisplayText(std::string_view name) {
    // Escaped first: the escapes are ASCII, which every decoding below keeps as it is.
    const std::string escaped = platform::EscapeName(name, platform::NameEscape::Visible);
    const std::string_view bytes = escaped;
    if (platform::IsValidUtf8(bytes)) {
        return Utf8Text(bytes);
    }
    QString text;
    size_t start = 0;
    while (true) {
        // Each component is decoded by itself, so one Shift_JIS directory does not affect UTF-8
        // names beside it. Splitting at the byte '/' cuts no Shift_JIS character, whose second
        // byte is 0x40 or above. At the last component slash is npos, and substr stops at the end.
        const size_t slash = bytes.find('/', start);
        text += NameComponentText(bytes.substr(start, slash - start));
        if (slash == std::string_view::npos) {
            return text;
        }
        text += QLatin1Char('/');
        start = slash + 1;
    }
}

QString DisplayText(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    size_t runStart = 0;
    size_t pos = 0;
    // Adds the valid bytes from runStart up to pos, so it must run before pos moves past a bad
    // byte.
    const auto flushRun = [&] {
        text += QString::fromUtf8(bytes.data() + runStart, static_cast<qsizetype>(pos - runStart));
    };
    while (pos < bytes.size()) {
        if (size_t length = platform::Utf8SequenceLength(bytes.substr(pos)); length != 0) {
            pos += length;
            continue;
        }
        flushRun();
        // Byte 0x83 becomes U+DC83. Valid UTF-8 never decodes to a lone surrogate, so the mark
        // cannot be confused with real text.
        text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[pos])));
        runStart = ++pos;
    }
    flushRun();
    return text;
}

std::string TextBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Pairs are tested before the escape range, because the low half of a real pair can lie in
        // it: U+1F480 is D83D DC80, and its DC80 must not become the byte 0x80.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[++i].unicode()));
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            // Other lone surrogates stand for no byte and have no UTF-8 form, so they are written
            // as U+FFFD.
            AppendUtf8(bytes, QChar::ReplacementCharacter);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QString DecodeLine(std::string_view line, platform::TextEncoding encoding) {
    using platform::TextEncoding;
    switch (encoding) {
    case TextEncoding::Utf8:
        return TolerantText(line, encoding);
    case TextEncoding::Utf8Bom:
        return TolerantText(line.starts_with(kUtf8Bom) ? line.substr(kUtf8Bom.size()) : line,
                            TextEncoding::Utf8);
    case TextEncoding::Utf16Le:
        return Utf16Text(line, true);
    case TextEncoding::Utf16Be:
        return Utf16Text(line, false);
    case TextEncoding::ShiftJis:
    case TextEncoding::EucJp:
        return TolerantText(line, encoding);
    case TextEncoding::Latin1:
        break;
    }
    // Latin-1 maps each byte to the code point of the same value, so no byte can fail to decode.
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

QString TextEncodingName(platform::TextEncoding encoding) {
    using platform::TextEncoding;
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf8Bom:
        return QStringLiteral("UTF-8 BOM");
    case TextEncoding::Utf16Le:
        return QStringLiteral("UTF-16LE");
    case TextEncoding::Utf16Be:
        return QStringLiteral("UTF-16BE");
    case TextEncoding::ShiftJis:
        return QStringLiteral("Shift_JIS");
    case TextEncoding::EucJp:
        return QStringLiteral("EUC-JP");
    case TextEncoding::Latin1:
        break;
    }
    // An encoding without a case of its own is also named Latin-1, in step with the fallback in
    // DecodeLine.
    return QStringLiteral("Latin-1");
}

QUrl LocalFileUrl(const std::string& path) {
    const std::string absolute = platform::AbsolutePath(path);
    const QByteArray bytes(absolute.data(), static_cast<qsizetype>(absolute.size()));
    // Encodes the bytes themselves instead of going through QString, so a name that is not UTF-8
    // still points at its file: byte 0x83 becomes %83. The slashes are exempt and keep separating
    // directories.
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
}

} // namespace ui
