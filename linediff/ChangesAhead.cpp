/*
 * Marks the lines whose id is missing from the other side and keeps running totals per 64-bit
 * word, from which the floor for a cell is read.
 */
#include "linediff/ChangesAhead.h"

#include <bit>

namespace linediff {

namespace {

// Every id must be below idCount, as it indexes the table directly.
std::vector<bool> Present(std::span<const uint32_t> ids, uint32_t idCount) {
    std::vector<bool> present(idCount, false);
    for (uint32_t id : ids) {
        present[id] = true;
    }
    return present;
}

} // namespace

ChangesAhead::ChangesAhead(std::span<const uint32_t> rows, std::span<const uint32_t> columns,
                             uint32_t idCount)
    : m_rows(static_cast<uint32_t>(rows.size())), m_columns(static_cast<uint32_t>(columns.size())) {
    m_rowsAlone.Build(rows, Present(columns, idCount));
    m_columnsAlone.Build(columns, Present(rows, idCount));
}

void ChangesAhead::AloneLines::Build(std::span<const uint32_t> ids,
                                      const std::vector<bool>& elsewhere) {
    // The extra word keeps the position after the last line readable: with 64 lines, After(64)
    // looks up before[1].
    bits.assign(ids.size() / 64 + 1, 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!elsewhere[ids[i]]) {
            bits[i / 64] |= uint64_t(1) << (i % 64);
        }
    }
    before.resize(bits.size());
    total = 0;
    for (size_t w = 0; w < bits.size(); ++w) {
        // Stored before adding this word's own bits, so before[0] is 0.
        before[w] = total;
        total += static_cast<uint32_t>(std::popcount(bits[w]));
    }
}

} // namespace linediff
