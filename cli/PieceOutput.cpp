/*
 * Gathers output in a buffer and writes it out when the next bytes do not fit. The text calls all
 * end in Put or Append, and m_used marks how much of the buffer holds data. No destructor flushes
 * it, so Finish must come last.
 */
#include "cli/PieceOutput.h"

#include "cli/StandardOutput.h"
#include "platform/TerminalText.h"

using namespace linediff;

namespace cli {

PieceOutput::PieceOutput(bool terminal)
    : m_terminal(terminal), m_piece(std::make_unique_for_overwrite<char[]>(kPieceBytes)) {}

void PieceOutput::Put(std::string_view bytes) {
    // What is held goes out first, so a long text written directly keeps its place.
    if (m_used + bytes.size() > kPieceBytes) {
        Flush();
    }
    if (bytes.size() >= kPieceBytes) {
        PutOut(bytes);
    } else {
        Append(bytes);
    }
}

void PieceOutput::PutLineInParts(std::string_view columns, std::string_view line) {
    Put(columns);
    PutText(line);
    Put("\n");
}

void PieceOutput::PutText(std::string_view text) {
    if (m_terminal) {
        Put(platform::EscapeControls(text, "\t"));
    } else {
        Put(text);
    }
}

// Spans must ascend without overlapping, since done only marks the last end: "abcdef" with the
// span 2 to 4 gives "ab", on, "cd", off, "ef".
void PieceOutput::PutMarked(std::string_view line, std::span<const ByteSpan> spans,
                            std::string_view on, std::string_view off) {
    uint32_t done = 0;
    for (const ByteSpan& span : spans) {
        PutText(line.substr(done, span.begin - done));
        Put(on);
        PutText(line.substr(span.begin, span.end - span.begin));
        Put(off);
        done = span.end;
    }
    PutText(line.substr(done));
}

void PieceOutput::Flush() {
    PutOut(std::string_view(m_piece.get(), m_used));
    m_used = 0;
}

bool PieceOutput::Finish() {
    Flush();
    if (StandardOutputWritten()) {
        return true;
    }
    SayNotWritten(kText);
    return false;
}

} // namespace cli
