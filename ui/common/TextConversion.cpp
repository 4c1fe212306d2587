#include "TextConversion.h"

#include <QStringDecoder>

namespace ui {

namespace {

// Lone low surrogates U+DC80..U+DCFF stand for the bytes 0x80..0xFF that do not decode.
constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of bytes (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when there is none.
size_t ValidSequenceLength(std::string_view bytes) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length;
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
        return 0;
    }
    if (bytes.size() < length || b(1) < low || b(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (!IsContinuation(b(i))) {
            return 0;
        }
    }
    return length;
}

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

bool IsValidUtf8(std::string_view bytes) {
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t length = ValidSequenceLength(bytes.substr(pos));
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

QString EscapedUtf8(std::string_view bytes) {
    QString text;
    size_t pos = 0;
    while (pos < bytes.size()) {
        if (size_t length = ValidSequenceLength(bytes.substr(pos)); length != 0) {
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

QString NameComponentText(std::string_view name) {
    if (IsValidUtf8(name)) {
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    QStringDecoder shiftJis("Shift_JIS");
    const QString decoded =
        shiftJis.decode(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    return shiftJis.isValid() && !shiftJis.hasError() ? decoded : EscapedUtf8(name);
}

} // namespace

QString NameDisplayText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    QString text;
    size_t start = 0;
    while (true) {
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
    const auto flushRun = [&] {
        text += QString::fromUtf8(bytes.data() + runStart, static_cast<qsizetype>(pos - runStart));
    };
    while (pos < bytes.size()) {
        if (size_t length = ValidSequenceLength(bytes.substr(pos)); length != 0) {
            pos += length;
            continue;
        }
        flushRun();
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
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[++i].unicode()));
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(bytes, QChar::ReplacementCharacter);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QUrl LocalFileUrl(const std::string& path) {
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
}

} // namespace ui
