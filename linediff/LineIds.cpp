#include "linediff/LineIds.h"

#include "linediff/LineHash.h"
#include "platform/HugePages.h"

#include <algorithm>
#include <bit>

namespace linediff {

namespace {

// How many lines ahead the table slot is fetched: about one memory latency of work.
constexpr uint32_t kPrefetchAhead = 16;

// Lines as they stand: equal when their bytes are.
class RawView {
public:
    std::string_view Hashed(const LineList& lines, uint32_t i) { return lines[i]; }
    std::string_view Stored(const LineList& lines, uint32_t i) { return lines[i]; }
    bool Same(const LineList& a, uint32_t i, const LineList& b, uint32_t k) {
        return a[i] == b[k];
    }
};

// Lines as the options compare them, each form written when it is needed: most equal
// lines are equal byte for byte too, which is tried first.
class FormView {
public:
    explicit FormView(const LineOptions& options)
        : m_ends(options.lineEnds != LineEndsCount::None), m_hashed(options), m_probe(options),
          m_stored(options) {}

    std::string_view Hashed(const LineList& lines, uint32_t i) { return m_hashed.Of(lines, i); }
    std::string_view Stored(const LineList& lines, uint32_t i) { return m_stored.Of(lines, i); }
    bool Same(const LineList& a, uint32_t i, const LineList& b, uint32_t k) {
        if (a[i] == b[k] && (!m_ends || a.End(i) == b.End(k))) {
            return true;
        }
        return m_probe.Of(a, i) == m_stored.Of(b, k);
    }

private:
    bool m_ends;
    LineForm m_hashed;
    LineForm m_probe;
    LineForm m_stored;
};

// Open addressing over the ids seen so far, at most half full. A slot keeps the rest of
// its line's hash beside the id, so a probe touches the line's bytes only when the
// hashes are equal; an id's line is found through the position where it first
// occurred, so no line is held twice. Most lines of a pair occur on both sides, so the
// table starts at room for the longer file and grows only for pairs that share little.
template <typename View> class CLineTable {
public:
    CLineTable(const LineList& newLines, const LineList& oldLines, size_t longer, View& view)
        : m_newLines(newLines), m_oldLines(oldLines), m_view(view) {
        Resize(std::bit_ceil(longer * 2 + 2));
    }

    // Line i of lines, at position: the line's place in both files, the new file's lines
    // first.
    uint32_t Intern(const LineList& lines, uint32_t i, uint64_t hash, uint32_t position) {
        uint32_t check = static_cast<uint32_t>(hash >> 32);
        for (size_t index = hash & m_mask;; index = (index + 1) & m_mask) {
            Slot& slot = m_slots[index];
            if (slot.id == kFree) {
                slot = Slot{check, Count()};
                m_firstAt.push_back(position);
                if (size_t(Count()) * 2 > m_mask) {
                    Resize((m_mask + 1) * 2);
                }
                return Count() - 1;
            }
            if (slot.check == check && SameAsFirst(lines, i, m_firstAt[slot.id])) {
                return slot.id;
            }
        }
    }

    // The table is far larger than the caches: ask for a line's slot ahead of time.
    void Prefetch(uint64_t hash) const { __builtin_prefetch(&m_slots[hash & m_mask]); }

    uint32_t Count() const { return static_cast<uint32_t>(m_firstAt.size()); }
    // Where an id's line first occurred, the new file's lines first.
    uint32_t FirstAt(uint32_t id) const { return m_firstAt[id]; }

private:
    static constexpr uint32_t kFree = UINT32_MAX;
    // The hash's high half; its low bits pick the slot.
    struct Slot {
        uint32_t check = 0;
        uint32_t id = kFree;
    };

    bool SameAsFirst(const LineList& lines, uint32_t i, uint32_t position) {
        return position < m_newLines.Count()
                   ? m_view.Same(lines, i, m_newLines, position)
                   : m_view.Same(lines, i, m_oldLines, position - m_newLines.Count());
    }

    std::string_view StoredAt(uint32_t position) {
        return position < m_newLines.Count()
                   ? m_view.Stored(m_newLines, position)
                   : m_view.Stored(m_oldLines, position - m_newLines.Count());
    }

    void Resize(size_t slots) {
        std::vector<Slot>().swap(m_slots);
        platform::ReserveLarge(m_slots, slots);
        m_slots.resize(slots);
        m_mask = slots - 1;
        for (uint32_t id = 0; id < Count(); ++id) {
            uint64_t hash = HashLine(StoredAt(m_firstAt[id]));
            size_t index = hash & m_mask;
            while (m_slots[index].id != kFree) {
                index = (index + 1) & m_mask;
            }
            m_slots[index] = Slot{static_cast<uint32_t>(hash >> 32), id};
        }
    }

    const LineList& m_newLines;
    const LineList& m_oldLines;
    View& m_view;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::vector<uint32_t> m_firstAt;
};

// The hashes of the lines that are looked up, each taken kPrefetchAhead lines before
// its look-up so that the table's slot is fetched by then.
template <typename View> class CHashesAhead {
public:
    CHashesAhead(const CLineTable<View>& table, View& view, const LineList& lines, uint32_t from,
                 uint32_t end)
        : m_table(table), m_view(view), m_lines(lines), m_from(from), m_count(end - from) {}

    // The hash of line i (counted from `from`), the lines after it up to kPrefetchAhead
    // hashed and their slots asked for.
    uint64_t At(uint32_t i) {
        m_next = std::max(m_next, i);
        while (m_next < std::min(m_count, i + kPrefetchAhead)) {
            m_ahead[m_next % kPrefetchAhead] = HashLine(m_view.Hashed(m_lines, m_from + m_next));
            m_table.Prefetch(m_ahead[m_next % kPrefetchAhead]);
            ++m_next;
        }
        return m_ahead[i % kPrefetchAhead];
    }

private:
    const CLineTable<View>& m_table;
    View& m_view;
    const LineList& m_lines;
    uint32_t m_from;
    uint32_t m_count;
    uint32_t m_next = 0;
    uint64_t m_ahead[kPrefetchAhead] = {};
};

template <typename View>
void InternList(CLineTable<View>& table, View& view, const LineList& lines, uint32_t from,
                uint32_t end, uint32_t firstPosition, std::vector<uint32_t>& ids) {
    ids.resize(end - from);
    CHashesAhead<View> hashes(table, view, lines, from, end);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        ids[i] = table.Intern(lines, from + i, hashes.At(i), firstPosition + from + i);
    }
}

// An old line equal to the new line after the one that the old line before it took its
// id from takes that line's id without a hash or a look-up: where the files share runs
// of lines, a line costs one comparison of two lines that lie in order in memory.
template <typename View>
void InternOldList(CLineTable<View>& table, View& view, const LineList& oldLines,
                   const LineList& newLines, LineRange range, const std::vector<uint32_t>& newIds,
                   std::vector<uint32_t>& ids) {
    const uint32_t from = range.from;
    ids.resize(range.oldEnd - from);
    CHashesAhead<View> hashes(table, view, oldLines, from, range.oldEnd);
    uint32_t guess = UINT32_MAX;
    for (uint32_t i = 0; i < ids.size(); ++i) {
        if (guess < range.newEnd && view.Same(oldLines, from + i, newLines, guess)) {
            ids[i] = newIds[guess - from];
            ++guess;
            continue;
        }
        ids[i] = table.Intern(oldLines, from + i, hashes.At(i), newLines.Count() + from + i);
        if (table.FirstAt(ids[i]) < newLines.Count()) {
            guess = table.FirstAt(ids[i]) + 1;
        }
    }
}

template <typename View>
LineIds Intern(const LineList& newLines, const LineList& oldLines, LineRange range, View& view) {
    CLineTable<View> table(newLines, oldLines, std::max(range.newEnd, range.oldEnd) - range.from,
                           view);
    LineIds ids;
    InternList(table, view, newLines, range.from, range.newEnd, 0, ids.newIds);
    InternOldList(table, view, oldLines, newLines, range, ids.newIds, ids.oldIds);
    ids.idCount = table.Count();
    return ids;
}

} // namespace

LineIds InternLines(const LineList& newLines, const LineList& oldLines, LineRange range) {
    RawView view;
    return Intern(newLines, oldLines, range, view);
}

LineIds InternForms(const LineList& newLines, const LineList& oldLines, LineRange range,
                    const LineOptions& options) {
    FormView view(options);
    return Intern(newLines, oldLines, range, view);
}

} // namespace linediff
