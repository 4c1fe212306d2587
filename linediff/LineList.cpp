#include "linediff/LineList.h"

#include "platform/HugePages.h"
#include "platform/LineFeeds.h"

#include <algorithm>
#include <utility>

namespace linediff {

// Text-mode lines: a line ends at LF, a CR directly before the LF goes with it, a last
// line without LF is still a line.
void LineList::Load(std::string bytes) {
    m_bytes = std::move(bytes);
    m_marks.clear();
    // Counting first spares the copies of a growing vector on files of many lines.
    platform::ReserveLarge(m_marks, platform::CountLineFeeds(m_bytes) + 2);
    m_marks.push_back(0);
    uint64_t start = 0;
    platform::ForEachLineFeed(m_bytes, [&](size_t end) {
        const uint64_t endLength = end > start && m_bytes[end - 1] == '\r' ? 2 : 1;
        start = end + 1;
        m_marks.push_back(start | endLength << 62);
    });
    if (start < m_bytes.size()) {
        m_marks.push_back(m_bytes.size());
    }
    m_loaded = true;
}

// A line feed byte ends a line where it is the low half of a unit whose high half is 0:
// at an even place followed by 0 in little-endian order, at an odd place after 0 in
// big-endian order.
void LineList::SplitUtf16(bool littleEndian) {
    const std::string_view bytes = m_bytes;
    // Whether the unit that starts at an even place is the character low.
    const auto isUnit = [&](size_t at, char low) {
        return at + 1 < bytes.size() && bytes[littleEndian ? at : at + 1] == low &&
               bytes[littleEndian ? at + 1 : at] == 0;
    };
    m_marks.clear();
    platform::ReserveLarge(m_marks, platform::CountLineFeeds(m_bytes) + 2);
    m_marks.push_back(0);
    uint64_t start = 0;
    platform::ForEachLineFeed(bytes, [&](size_t at) {
        const size_t unit = littleEndian || at == 0 ? at : at - 1;
        if (unit % 2 != 0 || !isUnit(unit, '\n')) {
            return;
        }
        const bool crLf = unit >= start + 2 && isUnit(unit - 2, '\r');
        start = unit + 2;
        m_marks.push_back(start | (crLf ? kUtf16CrLf : 2) << 62);
    });
    if (start < m_bytes.size()) {
        m_marks.push_back(m_bytes.size());
    }
    m_loaded = true;
}

// Line ends within the lines are no line ends of the list's: Count() and the places of the
// lines are all the engine reads.
void LineList::LoadWithEnds(std::string bytes) {
    m_bytes = std::move(bytes);
    m_marks.clear();
    platform::ReserveLarge(m_marks, platform::CountLineFeeds(m_bytes) + 2);
    m_marks.push_back(0);
    platform::ForEachLineFeed(m_bytes, [&](size_t end) { m_marks.push_back(end + 1); });
    if (m_marks.back() < m_bytes.size()) {
        m_marks.push_back(m_bytes.size());
    }
    m_loaded = false;
}

bool LineList::LoadBeside(std::string bytes, const LineList& other) {
    if (!other.m_loaded || bytes != other.m_bytes) {
        Load(std::move(bytes));
        return false;
    }
    m_bytes = std::move(bytes);
    m_marks.clear();
    platform::ReserveLarge(m_marks, other.m_marks.size());
    m_marks.insert(m_marks.end(), other.m_marks.begin(), other.m_marks.end());
    m_loaded = true;
    return true;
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
    m_marks.clear();
    platform::ReserveLarge(m_marks, lengths.size() + 1);
    m_loaded = false;
    uint64_t place = 0;
    m_marks.push_back(place);
    for (size_t length : lengths) {
        place += length;
        m_marks.push_back(place);
    }
}

// Lines that are given have no line ends, so none of them counts.
uint32_t LineList::LinesEndedWithin(uint64_t bytes) const {
    const auto within = std::upper_bound(m_marks.begin() + 1, m_marks.end(), bytes,
                                         [](uint64_t limit, uint64_t mark) {
                                             return limit < (mark & kPlace);
                                         });
    auto count = static_cast<uint32_t>(within - m_marks.begin() - 1);
    while (count > 0 && (m_marks[count] >> 62) == 0) {
        --count;
    }
    return count;
}

void LineList::Swap(LineList& other) noexcept {
    m_bytes.swap(other.m_bytes);
    m_marks.swap(other.m_marks);
    std::swap(m_loaded, other.m_loaded);
}

void LineList::Clear() {
    m_bytes.clear();
    m_marks.assign(1, 0);
    m_loaded = false;
}

} // namespace linediff
