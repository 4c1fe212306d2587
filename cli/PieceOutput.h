#pragma once

#include "linediff/WordMarks.h"

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace cli {

// Standard output in pieces of about kPieceBytes: few writes, and the text never whole.
// A long line goes out as it is, never copied.
class PieceOutput {
public:
    // On a terminal the file's lines cannot drive it: PutText shows their control bytes
    // escaped, tabs excepted. Into a file or a pipe every byte stays as it is.
    explicit PieceOutput(bool terminal);

    void Put(std::string_view bytes);
    // Bytes of a file (a line, a name): escaped on a terminal.
    void PutText(std::string_view text);
    // A line of a file with the parts of spans between on and off.
    void PutMarked(std::string_view line, std::span<const linediff::ByteSpan> spans,
                   std::string_view on, std::string_view off);
    // Columns, a line of a file and a line feed: the one call of most lines, so the
    // common case is inline.
    void PutLine(std::string_view columns, std::string_view line) {
        if (m_terminal || m_used + columns.size() + line.size() + 1 > kPieceBytes) {
            PutLineInParts(columns, line);
            return;
        }
        Append(columns);
        Append(line);
        m_piece[m_used++] = '\n';
    }

    // Everything put so far written out. False, said on standard error, when some of it
    // did not arrive (a full disk, a closed pipe): the status must not then tell a script
    // that the files are the same.
    bool Finish();

private:
    void Flush();

    void PutLineInParts(std::string_view columns, std::string_view line);
    void Append(std::string_view bytes) {
        if (bytes.empty()) {
            return; // an empty view may hold no pointer, which memcpy must not be given
        }
        std::memcpy(m_piece.get() + m_used, bytes.data(), bytes.size());
        m_used += bytes.size();
    }

    static constexpr size_t kPieceBytes = 64 * 1024;
    bool m_terminal;
    std::unique_ptr<char[]> m_piece;
    size_t m_used = 0;
};

} // namespace cli
