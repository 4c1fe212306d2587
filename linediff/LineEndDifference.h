#pragma once

#include <string_view>

namespace linediff {

// How two files differ once read as text-mode lines, where a line ends at LF and a CR
// directly before the LF goes with it. Files that differ in their line ends alone have
// the same lines, so their line difference shows no change although their bytes differ.
enum class LineEndDifference {
    None,                     // the bytes are equal
    LineEnds,                 // the same lines; CR LF in one where the other has LF
    FinalLineFeed,            // the same lines; only one ends with a line end
    LineEndsAndFinalLineFeed, // both of the above
    Lines,                    // a line differs, or one file has more lines
};

LineEndDifference ClassifyLineEnds(std::string_view newBytes, std::string_view oldBytes);

} // namespace linediff
