#pragma once

#include "linediff/DiffStep.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace linediff {

// Random line lists for the difference tests.
class DiffTestData {
public:
    explicit DiffTestData(uint32_t seed) : m_random(seed) {}

    // count lines drawn from an alphabet of the given size ("l0", "l1", ...).
    std::vector<std::string> Lines(size_t count, uint32_t alphabet);
    // A copy of lines where about rate of them were changed, inserted or deleted; new
    // lines are drawn from the same alphabet.
    std::vector<std::string> Edit(const std::vector<std::string>& lines, double rate,
                                  uint32_t alphabet);
    uint32_t Below(uint32_t bound) {
        return std::uniform_int_distribution<uint32_t>(0, bound - 1)(m_random);
    }

private:
    std::mt19937 m_random;
};

// Length of a longest common subsequence, the plain way.
size_t LcsLength(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The engine's text for a band of the given width over the whole pair, without the
// estimate.
std::string BandText(const std::vector<std::string>& newLines,
                     const std::vector<std::string>& oldLines, uint32_t width);

// Added plus deleted lines of an edit path.
size_t ChangedLines(const std::vector<DiffStep>& path);

} // namespace linediff
