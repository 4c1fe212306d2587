#include "linediff/LineList.h"

#include "platform/HugePages.h"
#include "platform/TextFile.h"

namespace linediff {

void LineList::Load(std::string bytes) {
    m_bytes = std::move(bytes);
    m_lines = platform::SplitTextLines(m_bytes);
}

void LineList::Assign(const std::vector<std::string>& lines) {
    std::string bytes;
    std::vector<size_t> lengths;
    lengths.reserve(lines.size());
    for (const std::string& line : lines) {
        bytes += line;
        lengths.push_back(line.size());
    }
    AssignPacked(std::move(bytes), lengths);
}

void LineList::AssignPacked(std::string bytes, const std::vector<size_t>& lengths) {
    m_bytes = std::move(bytes);
    m_lines.clear();
    platform::ReserveLarge(m_lines, lengths.size());
    size_t pos = 0;
    for (size_t length : lengths) {
        m_lines.push_back(std::string_view(m_bytes).substr(pos, length));
        pos += length;
    }
}

void LineList::Clear() {
    m_bytes.clear();
    m_lines.clear();
}

} // namespace linediff
