#pragma once

#include "linediff/CLineList.h"

// How two files whose lines are all equal can still differ: in the line ends (CR LF
// against LF), since the CR goes with the line end, and in the final line feed.
struct LineEndDifference {
    bool lineEnds = false;
    bool finalLineFeed = false;

    bool Any() const { return lineEnds || finalLineFeed; }
};

// Of two lists loaded from files' bytes, with the same lines.
LineEndDifference CompareLineEnds(const CLineList& newLines, const CLineList& oldLines);
