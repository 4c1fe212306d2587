#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace linediff {

// A floor under the count of changes of every path from a cell to the corner: a line
// after the cell that occurs nowhere on the other side is always a change, and the other
// lines pair at most as often as the shorter of the two rests of them. A path through a
// cell then costs at least the cell's count plus this floor, which lets a band leave out
// the cells that no path within a given count can pass, the cells beside a block of one
// side's own lines among them.
class ChangesAhead {
public:
    // The rows' and the columns' line ids of one problem.
    ChangesAhead(std::span<const uint32_t> rows, std::span<const uint32_t> columns,
                  uint32_t idCount);

    // The least count of changes from (r, k) to the corner that the lines allow.
    uint64_t From(uint32_t r, uint32_t k) const {
        uint32_t rowsAlone = m_rowsAlone.After(r);
        uint32_t columnsAlone = m_columnsAlone.After(k);
        int64_t rowsPaired = int64_t(m_rows) - r - rowsAlone;
        int64_t columnsPaired = int64_t(m_columns) - k - columnsAlone;
        uint64_t unpaired = uint64_t(rowsPaired > columnsPaired ? rowsPaired - columnsPaired
                                                                : columnsPaired - rowsPaired);
        return unpaired + rowsAlone + columnsAlone;
    }

private:
    // One bit per line, set for a line of one side only, with the set bits before each
    // word, so that the count after a position costs one word.
    struct AloneLines {
        std::vector<uint64_t> bits;
        std::vector<uint32_t> before;
        uint32_t total = 0;

        void Build(std::span<const uint32_t> ids, const std::vector<bool>& elsewhere);
        // The lines after position p (1-based: lines p + 1 to the end) that are alone.
        uint32_t After(uint32_t p) const {
            uint64_t below = p % 64 == 0 ? 0 : bits[p / 64] << (64 - p % 64);
            return total - before[p / 64] - static_cast<uint32_t>(std::popcount(below));
        }
    };

    uint32_t m_rows;
    uint32_t m_columns;
    AloneLines m_rowsAlone;
    AloneLines m_columnsAlone;
};

} // namespace linediff
