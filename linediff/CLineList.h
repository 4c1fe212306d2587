#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The lines of one file: one buffer, a view per line, and each line's hash, computed
// once when the lines are taken in.
class CLineList {
public:
    CLineList() = default;
    // The views point into m_bytes, so the list never moves.
    CLineList(const CLineList&) = delete;
    CLineList& operator=(const CLineList&) = delete;

    // Takes a file's bytes and splits them into text-mode lines.
    void Load(std::string bytes);
    // Takes lines as given; a line may hold any byte.
    void Assign(const std::vector<std::string>& lines);
    void Clear();

    uint32_t Count() const { return static_cast<uint32_t>(m_lines.size()); }
    std::string_view operator[](uint32_t index) const { return m_lines[index]; }
    uint64_t Hash(uint32_t index) const { return m_hashes[index]; }
    // The whole file as loaded (for Assign: the lines one after the other).
    std::string_view Bytes() const { return m_bytes; }

private:
    void HashLines();

    std::string m_bytes;
    std::vector<std::string_view> m_lines;
    std::vector<uint64_t> m_hashes;
};
