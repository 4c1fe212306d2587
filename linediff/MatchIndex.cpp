/*
 * Finds the places of an id in a sequence, as a bit mask over a window or as the first position in
 * it. Build just notes the sequence; the tables, positions grouped by id plus bit sets for
 * frequent ids, are made by the first query that needs them. MatchBits then takes one of three
 * ways: comparing the ids of a narrow window, shifting bits out of a ready set, or searching the
 * id's positions. As const queries fill the tables without a lock, calls on one index must not
 * overlap.
 */
#include "linediff/MatchIndex.h"

#include <algorithm>

namespace linediff {

namespace {

// An id that fills more than one position in this many gets a bit set of its own:
// copying words then costs less than visiting its occurrences. At most this many ids
// qualify, so the bit sets take at most one word per position.
constexpr uint32_t kDenseShare = 64;
constexpr uint32_t kDenseMinimum = 256;
// A window of at most this many positions compares its ids: a search of the occurrences
// and the look-ups before it cost more.
constexpr uint32_t kComparedWindow = 128;

size_t WordCount(uint32_t bits) {
    return (size_t(bits) + 63) / 64;
}

} // namespace

void MatchIndex::Build(const uint32_t* ids, uint32_t count, uint32_t idCount) {
    m_ids = ids;
    m_count = count;
    m_idCount = idCount;
    m_tablesMade = false;
    // Swapping with an empty vector gives the memory back, which clear() would not, and drops the
    // tables of an earlier sequence.
    std::vector<uint32_t>().swap(m_first);
    std::vector<uint32_t>().swap(m_positions);
    std::vector<int32_t>().swap(m_denseSlot);
    std::vector<uint64_t>().swap(m_dense);
}

void MatchIndex::MakeTables() const {
    if (m_tablesMade) {
        return;
    }
    m_tablesMade = true;
    const uint32_t* ids = m_ids;
    const uint32_t count = m_count;
    const uint32_t idCount = m_idCount;
    m_first.assign(size_t(idCount) + 1, 0);
    for (uint32_t i = 0; i < count; ++i) {
        // Counts go one entry up so that the running sum leaves the start of each id in its own
        // entry. The ids 2, 0, 2 with idCount 3 give 0, 1, 0, 2, then 0, 1, 1, 3: id 1 has an
        // empty range. Every id must be below idCount.
        ++m_first[ids[i] + 1];
    }
    for (uint32_t id = 0; id < idCount; ++id) {
        m_first[id + 1] += m_first[id];
    }
    m_positions.resize(count);
    // A copy moves on as positions are placed, since m_first must keep the starts. Going through i
    // upwards leaves each group ascending, as the binary searches require.
    std::vector<uint32_t> next(m_first.begin(), m_first.end() - 1);
    for (uint32_t i = 0; i < count; ++i) {
        m_positions[next[ids[i]]++] = i;
    }
    m_denseSlot.assign(idCount, -1);
    m_dense.clear();
    int32_t slots = 0;
    for (uint32_t id = 0; id < idCount; ++id) {
        uint32_t occurrences = m_first[id + 1] - m_first[id];
        // In 10000 positions the minimum of 256 decides; in 64000 an id needs more than 1000.
        if (occurrences >= kDenseMinimum && uint64_t(occurrences) * kDenseShare > count) {
            m_denseSlot[id] = slots++;
            m_dense.resize(size_t(slots) * WordCount(count), 0);
            // Taken after the resize, which may move the buffer.
            uint64_t* bits = m_dense.data() + size_t(slots - 1) * WordCount(count);
            for (uint32_t k = m_first[id]; k < m_first[id + 1]; ++k) {
                bits[m_positions[k] / 64] |= uint64_t(1) << (m_positions[k] % 64);
            }
        }
    }
}

void MatchIndex::MatchBits(uint32_t id, uint32_t lo, uint32_t hi, uint64_t* words) const {
    if (hi - lo <= kComparedWindow) {
        CompareIds(id, lo, hi, words);
        return;
    }
    MakeTables();
    if (id < m_denseSlot.size() && m_denseSlot[id] >= 0) {
        CopyDenseBits(m_dense.data() + size_t(m_denseSlot[id]) * WordCount(m_count), lo, hi, words);
        return;
    }
    std::fill(words, words + WordCount(hi - lo), 0);
    // An id outside the tables occurs nowhere, so the cleared words are the answer.
    if (id + 1 >= m_first.size()) {
        return;
    }
    const uint32_t* begin = m_positions.data() + m_first[id];
    const uint32_t* end = m_positions.data() + m_first[id + 1];
    for (const uint32_t* it = std::lower_bound(begin, end, lo); it != end && *it < hi; ++it) {
        uint32_t bit = *it - lo;
        words[bit / 64] |= uint64_t(1) << (bit % 64);
    }
}

void MatchIndex::CompareIds(uint32_t id, uint32_t lo, uint32_t hi, uint64_t* words) const {
    for (uint32_t from = lo; from < hi; from += 64) {
        const uint32_t* ids = m_ids + from;
        const uint32_t count = std::min<uint32_t>(64, hi - from);
        uint64_t bits = 0;
        for (uint32_t k = 0; k < count; ++k) {
            bits |= uint64_t(ids[k] == id) << k;
        }
        *words++ = bits;
    }
}

void MatchIndex::CopyDenseBits(const uint64_t* dense, uint32_t lo, uint32_t hi,
                                uint64_t* words) const {
    size_t denseWords = WordCount(m_count);
    size_t count = WordCount(hi - lo);
    unsigned shift = lo % 64;
    for (size_t i = 0; i < count; ++i) {
        size_t source = lo / 64 + i;
        uint64_t word = dense[source] >> shift;
        // For lo = 70 the shift is 6: word 1 gives its upper 58 bits and word 2 fills the top 6. A
        // shift of 0 must skip this, as shifting by 64 is undefined, and the last word has no
        // successor to read.
        if (shift != 0 && source + 1 < denseWords) {
            word |= dense[source + 1] << (64 - shift);
        }
        words[i] = word;
    }
    // Clears positions from hi on. A full last word is left alone, because the mask would come out
    // as 0 and wipe it.
    if ((hi - lo) % 64 != 0) {
        words[count - 1] &= (uint64_t(1) << ((hi - lo) % 64)) - 1;
    }
}

uint32_t MatchIndex::FirstAt(uint32_t id, uint32_t lo, uint32_t hi) const {
    // Unlike MatchBits, this needs the tables even for a narrow window.
    MakeTables();
    if (id + 1 >= m_first.size()) {
        return hi;
    }
    const uint32_t* begin = m_positions.data() + m_first[id];
    const uint32_t* end = m_positions.data() + m_first[id + 1];
    const uint32_t* it = std::lower_bound(begin, end, lo);
    return it != end && *it < hi ? *it : hi;
}

} // namespace linediff
