#pragma once

#include <cstdint>
#include <vector>

namespace linediff {

// Where each line id occurs in one sequence of ids (the columns of a matrix), so that a
// row's match bits over a window of columns cost the occurrences inside the window.
// Ids that occur very often keep a bit set over the whole sequence instead. A narrow
// window compares the ids themselves, so the tables are made when a wide one first asks:
// a band that stays narrow never needs them.
class MatchIndex {
public:
    // The ids must outlive the index.
    void Build(const uint32_t* ids, uint32_t count, uint32_t idCount);

    // Sets bit j for every position lo + j < hi that holds id and clears the other bits
    // of the (hi - lo + 63) / 64 words.
    void MatchBits(uint32_t id, uint32_t lo, uint32_t hi, uint64_t* words) const;
    // The first position in [lo, hi) that holds id, or hi.
    uint32_t FirstAt(uint32_t id, uint32_t lo, uint32_t hi) const;

private:
    void MakeTables() const;
    void CopyDenseBits(const uint64_t* dense, uint32_t lo, uint32_t hi, uint64_t* words) const;
    void CompareIds(uint32_t id, uint32_t lo, uint32_t hi, uint64_t* words) const;

    const uint32_t* m_ids = nullptr;
    uint32_t m_count = 0;
    uint32_t m_idCount = 0;
    mutable bool m_tablesMade = false;
    mutable std::vector<uint32_t> m_first;     // per id, its first entry in m_positions
    mutable std::vector<uint32_t> m_positions; // positions grouped by id, ascending
    mutable std::vector<int32_t> m_denseSlot;  // per id, its bit set in m_dense, or -1
    mutable std::vector<uint64_t> m_dense;
};

} // namespace linediff
