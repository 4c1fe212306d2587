#pragma once

#include "ui/viewer/SideDecoder.h"

#include <QString>

#include <cstddef>
#include <string_view>
#include <vector>

namespace viewer {

// A long line of a file cut into pieces of about kPieceBytes at character boundaries, so
// that the viewer decodes only the pieces it shows: where each piece starts in the line's
// bytes and in the positions (UTF-16) of its decoded text, found in one pass over the line.
// UTF-16 files are not cut (their lines' edges are read by rules of their own): such a
// line is one piece.
class LinePieces {
public:
    static constexpr size_t kPieceBytes = 64 * 1024;

    LinePieces(std::string_view bytes, const SideDecoder& decoder);

    size_t Count() const { return m_bytes.size(); }
    qsizetype PositionOf(size_t piece) const { return m_positions[piece]; }
    // The decoded line's length.
    qsizetype Length() const { return m_length; }
    // The piece that holds a position; the last one for the end.
    size_t PieceAt(qsizetype position) const;
    // The bytes of pieces first .. last (inclusive).
    std::string_view Bytes(std::string_view line, size_t first, size_t last) const;

private:
    std::vector<size_t> m_bytes;
    std::vector<qsizetype> m_positions;
    qsizetype m_length = 0;
};

} // namespace viewer
