#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace linediff {

// The lines of one file: one buffer and where each line starts in it, 8 bytes a line.
class LineList {
public:
    LineList() = default;
    // The lines are told by places in m_bytes; a list keeps its bytes.
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;

    // Takes a file's bytes and splits them into text-mode lines.
    void Load(std::string bytes);
    // As Load; where the bytes equal those that another list loaded, that list's lines
    // are copied, which costs less than finding them again (a file and its copy). True
    // when they were.
    bool LoadBeside(std::string bytes, const LineList& other);
    // Splits the bytes loaded anew as UTF-16 text in the given order: a line ends at the
    // unit U+000A, a unit U+000D directly before it goes with it; a byte 0x0A that is half
    // of another unit ends nothing. The byte-order mark stays in the first line.
    void SplitUtf16(bool littleEndian);
    // Takes a file's bytes and splits them into lines that keep their line ends: each line
    // runs through its LF, a last line without one is a line too, so that the lines one
    // after the other are the file's bytes and lines that differ only in their ends differ.
    void LoadWithEnds(std::string bytes);
    // Takes lines as given; a line may hold any byte.
    void Assign(const std::vector<std::string>& lines);
    // Takes lines that stand one after the other in bytes, each of its length.
    void AssignPacked(std::string bytes, const std::vector<size_t>& lengths);
    void Clear();
    // Exchanges the lines of two lists, no byte copied.
    void Swap(LineList& other) noexcept;

    uint32_t Count() const { return static_cast<uint32_t>(m_marks.size() - 1); }
    // Line index without its end, or with it while the ends are shown.
    std::string_view operator[](uint32_t index) const {
        const uint64_t begin = m_marks[index] & kPlace;
        const uint64_t next = m_marks[index + 1];
        return std::string_view(m_bytes.data() + begin,
                                (next & kPlace) - (EndLength(next >> 62) & m_hiddenEnd) - begin);
    }
    // What ends line index as read: "\r\n", "\n", or nothing (a last line without a line
    // feed, and every line given); in UTF-16 the units of those.
    std::string_view End(uint32_t index) const {
        const uint64_t next = m_marks[index + 1];
        const uint64_t length = EndLength(next >> 62);
        return std::string_view(m_bytes.data() + (next & kPlace) - length, length);
    }
    // While shown, each line holds its end, for a comparison that counts line ends: the
    // lines stay where they are and cost nothing more.
    void ShowEnds(bool shown) { m_hiddenEnd = shown ? 0 : kAllEnds; }
    // How many first lines end with a line feed within the first `bytes` bytes: where two
    // files share those bytes, they share these lines.
    uint32_t LinesEndedWithin(uint64_t bytes) const;
    // The whole file as loaded (for Assign: the lines one after the other).
    std::string_view Bytes() const { return m_bytes; }

private:
    static constexpr uint64_t kPlace = (uint64_t(1) << 62) - 1;
    // The line end's code in the top two bits of a mark: none, LF, CR LF or a UTF-16
    // unit LF, a UTF-16 CR LF; the code is the end's length in bytes, but 3 stands for 4.
    static constexpr uint64_t kUtf16CrLf = 3;
    static constexpr uint64_t EndLength(uint64_t code) { return code + ((code >> 1) & code); }
    static constexpr uint64_t kAllEnds = 7;

    std::string m_bytes;
    // Where line i starts, then where the bytes end; the top two bits of entry i + 1 give
    // the code of line i's end, which follows its text.
    std::vector<uint64_t> m_marks = std::vector<uint64_t>(1, 0);
    // Whether the lines were split from the bytes, not given.
    bool m_loaded = false;
    // The mask of the end lengths that operator[] takes off: all, or none while shown.
    uint64_t m_hiddenEnd = kAllEnds;
};

} // namespace linediff
