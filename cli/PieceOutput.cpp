#include "cli/PieceOutput.h"

#include "cli/StandardOutput.h"
#include "platform/TerminalText.h"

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
