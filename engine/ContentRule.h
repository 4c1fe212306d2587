#pragma once

#include "linediff/LineOptions.h"

namespace engine {

// When two files whose bytes differ still count as the same: text that differs only in
// CR LF against LF line ends, or lines that differ only in what the line options leave
// out (diff's -w, -b, -i and -B), as the difference viewer compares them.
struct ContentRule {
    bool ignoreLineEnds = false;
    // Of these only the four choices count; the line ends follow ignoreLineEnds.
    linediff::LineOptions lineOptions;

    // Whether pairs whose bytes differ are read again as lines: then, as with
    // ignoreLineEnds, a difference of sizes decides nothing.
    bool ComparesLines() const {
        return lineOptions.ignoreAllSpace || lineOptions.ignoreSpaceChange ||
               lineOptions.ignoreCase || lineOptions.ignoreBlankLines;
    }
    // Whether files of different sizes differ without being read.
    bool SizesDecide() const { return !ignoreLineEnds && !ComparesLines(); }
    // The options the line engine compares two whole files with.
    linediff::LineOptions WholeFileOptions() const;
};

} // namespace engine
