/*
 * Fills the buffer before cutting any view from it, since growing the buffer could move the bytes
 * under a view.
 */
#include "linediff/CLineList.h"

#include "platform/TextFile.h"

void CLineList::Load(std::string bytes) {
    m_bytes = std::move(bytes);
    m_lines = platform::SplitTextLines(m_bytes);
}

void CLineList::Assign(const std::vector<std::string>& lines) {
    m_bytes.clear();
    for (const std::string& line : lines) {
        m_bytes += line;
    }
    m_lines.clear();
    m_lines.reserve(lines.size());
    // Lengths alone place the views: lines of 2, 0 and 1 bytes start at 0, 2 and 2.
    size_t pos = 0;
    for (const std::string& line : lines) {
        m_lines.push_back(std::string_view(m_bytes).substr(pos, line.size()));
        pos += line.size();
    }
}

void CLineList::Clear() {
    m_bytes.clear();
    m_lines.clear();
}
