#pragma once

#include "linediff/LineOptions.h"
#include "res/ResourceIds.h"

namespace viewer {

// The check boxes of the line options, in the viewer and in the main window alike, and
// what each of them sets.
struct LineOptionBox {
    int id;
    bool linediff::LineOptions::*option;
};

inline constexpr LineOptionBox kLineOptionBoxes[] = {
    {res::IDC_IGNORE_ALL_SPACE, &linediff::LineOptions::ignoreAllSpace},
    {res::IDC_IGNORE_SPACE_CHANGE, &linediff::LineOptions::ignoreSpaceChange},
    {res::IDC_IGNORE_CASE, &linediff::LineOptions::ignoreCase},
    {res::IDC_IGNORE_BLANK_LINES, &linediff::LineOptions::ignoreBlankLines},
};

} // namespace viewer
