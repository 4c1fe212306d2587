#include "cli/PieceOutput.h"

#include "cli/StandardOutput.h"
#include "platform/TerminalText.h"

using namespace linediff;

namespace cli {

PieceOutput::PieceOutput(bool terminal) : m_terminal(terminal) {
    m_piece.reserve(kPieceBytes);
}

void PieceOutput::Put(std::string_view bytes) {
    if (m_piece.size() + bytes.size() > kPieceBytes) {
        Flush();
    }
    if (bytes.size() >= kPieceBytes) {
        PutOut(bytes);
    } else {
        m_piece += bytes;
    }
}

void PieceOutput::PutText(std::string_view text) {
    if (m_terminal) {
        Put(platform::EscapeControls(text, "\t"));
    } else {
        Put(text);
    }
}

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
    PutOut(m_piece);
    m_piece.clear();
}

bool PieceOutput::Finish() {
    Flush();
    if (StandardOutputWritten()) {
        return true;
    }
    SayNotWritten("text");
    return false;
}

} // namespace cli
