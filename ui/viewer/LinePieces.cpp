#include "ui/viewer/LinePieces.h"

#include <algorithm>

namespace viewer {

namespace {

using platform::TextEncoding;

// Whether a character of the encoding begins at bytes[at]: before a byte that is no UTF-8
// continuation; after a byte that never belongs to a wider character (Shift_JIS trail
// bytes are 0x40 and up, EUC-JP's 0xA1 and up); anywhere in Latin-1.
bool StartsCharacter(TextEncoding encoding, std::string_view bytes, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        return (byte(at) & 0xC0) != 0x80;
    case TextEncoding::ShiftJis:
        return byte(at - 1) < 0x40;
    case TextEncoding::EucJp:
        return byte(at - 1) < 0x80;
    case TextEncoding::Latin1:
        return true;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        break;
    }
    return false;
}

// The first character boundary at or after from, within a few bytes of it for UTF-8 and
// Latin-1; the line's end when there is none.
size_t NextCut(TextEncoding encoding, std::string_view bytes, size_t from) {
    if (encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) {
        return bytes.size();
    }
    for (size_t at = from; at < bytes.size(); ++at) {
        if (StartsCharacter(encoding, bytes, at)) {
            return at;
        }
    }
    return bytes.size();
}

} // namespace

LinePieces::LinePieces(std::string_view bytes, const SideDecoder& decoder) {
    size_t start = 0;
    do {
        const size_t end = start + kPieceBytes >= bytes.size()
                               ? bytes.size()
                               : NextCut(decoder.encoding, bytes, start + kPieceBytes);
        m_bytes.push_back(start);
        m_positions.push_back(m_length);
        m_length += decoder.Decode(bytes.substr(start, end - start)).size();
        start = end;
    } while (start < bytes.size());
}

size_t LinePieces::PieceAt(qsizetype position) const {
    const auto after = std::upper_bound(m_positions.begin(), m_positions.end(), position);
    return static_cast<size_t>(std::max<ptrdiff_t>(0, after - m_positions.begin() - 1));
}

std::string_view LinePieces::Bytes(std::string_view line, size_t first, size_t last) const {
    const size_t from = m_bytes[first];
    const size_t to = last + 1 < m_bytes.size() ? m_bytes[last + 1] : line.size();
    return line.substr(from, to - from);
}

} // namespace viewer
