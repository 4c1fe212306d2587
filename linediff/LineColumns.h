#pragma once

#include "linediff/DiffRuns.h"

#include <cstdint>
#include <string_view>

namespace linediff {

// The columns before a file's line in the difference text and the listings, up to and
// with " | ", built in a fixed buffer so that a line costs no string growth. Numbers are
// "%5d": right-aligned in five characters; more digits take more room.
class LineColumns {
public:
    // The field of a number, and what ends the columns.
    static constexpr size_t kNumberWidth = 5;
    static constexpr std::string_view kBar = " | ";
    // The columns of a run's line while both numbers fit their fields: " %5d %5d | ".
    static constexpr size_t kRunWidth = 1 + kNumberWidth + 1 + kNumberWidth + kBar.size();

    // A line of a run, numbered from 1: " %5d %5d | " common, " %5d >>>>> | " added,
    // " <<<<< %5d | " deleted.
    static LineColumns OfRun(RunKind kind, uint32_t newNumber, uint32_t oldNumber);
    // A line of a file present on one side only: " %5d ----- | " for the new side,
    // " ----- %5d | " for the old side.
    static LineColumns OfListing(bool newSide, uint32_t number);
    // A line of a run that the options leave out (-B), shown as an unchanged line of its
    // side: " %5d       | " for the new side, "       %5d | " for the old side.
    static LineColumns OfIgnored(bool newSide, uint32_t number);
    // A line of a run, as the run shows it.
    static LineColumns Of(const DiffRun& run, uint32_t newNumber, uint32_t oldNumber);
    // A line of one pane of the two-column view: " %5d | ".
    static LineColumns OfPane(uint32_t number);

    // The columns of the next line of the same run: every number one larger, in place.
    // False, with the columns then of no use, when a number needs more room than it has.
    bool CountUp();

    std::string_view View() const { return std::string_view(m_bytes, m_size); }

private:
    static LineColumns OneSide(bool newSide, uint32_t number, std::string_view otherSide);
    void Put(std::string_view text);
    void PutNumber(uint32_t number);

    // Two numbers of at most ten digits and the separators fit.
    char m_bytes[32];
    size_t m_size = 0;
    // Where each number ends: every number has a separator before it.
    uint8_t m_numberEnds[2] = {};
    uint8_t m_numberCount = 0;
};

} // namespace linediff
