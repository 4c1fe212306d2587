#include "LineIds.h"

#include "HugePages.h"

#include <bit>

namespace {

// How many lines ahead the table slot is fetched: about one memory latency of work.
constexpr uint32_t kPrefetchAhead = 16;

// Open addressing over the ids seen so far. A slot keeps the rest of its line's hash
// beside the id, so a probe touches the line's bytes only when the hashes are equal.
class CLineTable {
public:
    explicit CLineTable(size_t lineCount) : m_mask(std::bit_ceil(lineCount * 2 + 2) - 1) {
        platform::ReserveLarge(m_slots, m_mask + 1);
        m_slots.resize(m_mask + 1);
        platform::ReserveLarge(m_lines, lineCount);
    }

    uint32_t Intern(std::string_view line, uint64_t hash) {
        uint32_t check = static_cast<uint32_t>(hash >> 32);
        for (size_t index = hash & m_mask;; index = (index + 1) & m_mask) {
            Slot& slot = m_slots[index];
            if (slot.id == kFree) {
                slot = Slot{check, static_cast<uint32_t>(m_lines.size())};
                m_lines.push_back(line);
                return slot.id;
            }
            if (slot.check == check && m_lines[slot.id] == line) {
                return slot.id;
            }
        }
    }

    // The table is far larger than the caches: ask for a line's slot ahead of time.
    void Prefetch(uint64_t hash) const { __builtin_prefetch(&m_slots[hash & m_mask]); }

    uint32_t Count() const { return static_cast<uint32_t>(m_lines.size()); }

private:
    static constexpr uint32_t kFree = UINT32_MAX;
    // The hash's high half; its low bits pick the slot.
    struct Slot {
        uint32_t check = 0;
        uint32_t id = kFree;
    };

    std::vector<Slot> m_slots;
    size_t m_mask;
    std::vector<std::string_view> m_lines;
};

void InternList(CLineTable& table, const CLineList& lines, std::vector<uint32_t>& ids) {
    ids.resize(lines.Count());
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        if (i + kPrefetchAhead < lines.Count()) {
            table.Prefetch(lines.Hash(i + kPrefetchAhead));
        }
        ids[i] = table.Intern(lines[i], lines.Hash(i));
    }
}

} // namespace

LineIds InternLines(const CLineList& newLines, const CLineList& oldLines) {
    CLineTable table(size_t(newLines.Count()) + oldLines.Count());
    LineIds ids;
    InternList(table, newLines, ids.newIds);
    InternList(table, oldLines, ids.oldIds);
    ids.idCount = table.Count();
    return ids;
}
