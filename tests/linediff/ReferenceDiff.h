#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace linediff {

// The line difference written out exactly as its algorithm reads: one vector of 32-bit
// cells per stored row, lines compared as strings. Slow and memory-hungry on purpose:
// the engine must give the same text.
struct ReferenceDiff {
    ReferenceDiff(std::vector<std::string> newList, std::vector<std::string> oldList)
        : newLines(std::move(newList)), oldLines(std::move(oldList)) {}

    std::vector<std::string> newLines;
    std::vector<std::string> oldLines;

    // The least count of added plus deleted lines, from a longest common subsequence
    // computed the plain way: the narrowest width whose band holds every path of least
    // count, which every band of the estimate's width or more gives the text of.
    uint32_t LeastChanges() const;
    std::string BuildText();
    // The text of a band of the given width over the whole pair.
    std::string BuildTextWithWidth(uint32_t F);
    // The text of any path, given as newPos, oldPos pairs from (0, 0) to the ends.
    std::string TextOfPath(std::vector<uint32_t> path);

private:
    std::string Render() const;

    static constexpr uint32_t kUnstored = UINT32_MAX;

    void AllocMatrix(uint32_t rows, uint32_t columns);
    void FillBand(uint32_t A, uint32_t B, uint32_t P, uint32_t Q, uint32_t F);
    void TraceBack();
    uint32_t Cell(uint32_t r, uint32_t k) const;

    std::vector<std::vector<uint32_t>> m_rows;
    std::vector<uint32_t> m_rowStart;
    std::vector<uint32_t> m_path; // newPos, oldPos pairs
};

} // namespace linediff
