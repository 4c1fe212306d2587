#pragma once

#include "linediff/LineList.h"

#include <string>
#include <string_view>

namespace linediff {

// Which differences of line ends count: none (text mode, a CR before the LF going with
// the line end), only a missing final line feed, or all (CR LF against LF too), as a
// patch must see them.
enum class LineEndsCount { None, FinalLineFeedOnly, All };

// Which differences between lines do not count, as diff's -w, -b, -i and -B take them,
// and which of their line ends do.
struct LineOptions {
    bool ignoreAllSpace = false;    // -w: white space nowhere counts
    bool ignoreSpaceChange = false; // -b: a run of white space is one space, none at the end
    bool ignoreCase = false;        // -i: ASCII letters compare without case
    bool ignoreBlankLines = false;  // -B: a block of changes that are all blank lines
    LineEndsCount lineEnds = LineEndsCount::None;

    // Whether lines must be rewritten before they are compared. All line ends alone are
    // compared on the bytes as read.
    bool RewritesLines() const {
        return ignoreAllSpace || ignoreSpaceChange || ignoreCase ||
               lineEnds == LineEndsCount::FinalLineFeedOnly;
    }
    bool operator==(const LineOptions&) const = default;
};

// Whether -B leaves line i out of the count: it is empty as the options compare it.
bool IsBlankLine(const LineList& lines, uint32_t i, const LineOptions& options);

// One line at a time as the options compare it, written into a buffer of its own, so
// that the forms of a file are never all held: the comparison of two large files costs no
// second copy of them.
class LineForm {
public:
    explicit LineForm(const LineOptions& options);

    // Line i of lines in its compared form; good until the next call.
    std::string_view Of(const LineList& lines, uint32_t i);

private:
    using Writer = size_t (*)(std::string_view line, const char* readable, char* out);

    Writer m_writer;
    LineEndsCount m_ends;
    std::string m_buffer;
};

} // namespace linediff
