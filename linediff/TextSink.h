#pragma once

#include <string_view>

namespace linediff {

// Where the lines of a rendered text go, one at a time: a file or a pipe takes them as
// they come, so the whole text need not be held at once.
class TextSink {
public:
    virtual ~TextSink() = default;
    // One line of the text: the run marker that stands before it ('a', 'b', 'c', or 0
    // for none), its columns up to and with " | ", and the file's line.
    virtual void Line(char marker, std::string_view columns, std::string_view line) = 0;
};

} // namespace linediff
