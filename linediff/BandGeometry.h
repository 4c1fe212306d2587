#pragma once

#include <algorithm>
#include <cstdint>

namespace linediff {

// How far the band of width F reaches below and above the main diagonal of a matrix of
// H rows and W columns: the base reaches, widened on both sides until they sum to F,
// then once more.
struct BandReach {
    uint64_t below = 0;
    uint64_t above = 0;

    BandReach(uint32_t H, uint32_t W, uint32_t F) {
        if (H > W) {
            below = H - W;
        } else {
            above = W - H;
        }
        if (below + above < F) {
            uint64_t widen = (F - (below + above) + 1) / 2;
            below += widen;
            above += widen;
        }
        ++below;
        ++above;
    }

    uint32_t Start(uint32_t r) const {
        return r > below + 1 ? static_cast<uint32_t>(r - below - 1) : 0;
    }
    uint32_t End(uint32_t r, uint32_t W) const {
        return static_cast<uint32_t>(std::min<uint64_t>(r + above, W));
    }
};

// The first and last stored column of every row of a filled band, row 0 included.
struct RowSpans {
    const uint32_t* start = nullptr;
    const uint32_t* end = nullptr;
};

} // namespace linediff
