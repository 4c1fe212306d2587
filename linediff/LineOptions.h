#pragma once

#include "linediff/LineList.h"

#include <string>
#include <string_view>

namespace linediff {

// Which differences between lines do not count, as diff's -w, -b, -i and -B take them. A
// CR before the LF never counts: it goes with the line end.
struct LineOptions {
    bool ignoreAllSpace = false;    // -w: white space nowhere counts
    bool ignoreSpaceChange = false; // -b: a run of white space is one space, none at the end
    bool ignoreCase = false;        // -i: ASCII letters compare without case
    bool ignoreBlankLines = false;  // -B: a block of changes that are all blank lines

    // Whether lines must be rewritten before they are compared.
    bool RewritesLines() const { return ignoreAllSpace || ignoreSpaceChange || ignoreCase; }
    bool operator==(const LineOptions&) const = default;
};

// Whether -B leaves the line out of the count: it is empty as the options compare it.
bool IsBlankLine(std::string_view line, const LineOptions& options);

// Every line of lines as the options compare it.
void ComparedForms(const LineList& lines, const LineOptions& options, LineList& forms);

} // namespace linediff
