#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace linediff {

// The lines of one file: one buffer and a view per line.
class LineList {
public:
    LineList() = default;
    // The views point into m_bytes, so the list never moves.
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;

    // Takes a file's bytes and splits them into text-mode lines.
    void Load(std::string bytes);
    // Takes lines as given; a line may hold any byte.
    void Assign(const std::vector<std::string>& lines);
    // Takes lines that stand one after the other in bytes, each of its length.
    void AssignPacked(std::string bytes, const std::vector<size_t>& lengths);
    void Clear();

    uint32_t Count() const { return static_cast<uint32_t>(m_lines.size()); }
    std::string_view operator[](uint32_t index) const { return m_lines[index]; }
    // The whole file as loaded (for Assign: the lines one after the other).
    std::string_view Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::vector<std::string_view> m_lines;
};

} // namespace linediff
