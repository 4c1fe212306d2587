/*
 * Pairs the lines of two lists by index and reads the byte behind each line in its file's buffer,
 * sorting the mismatches into two independent flags.
 */
#include "linediff/LineEnds.h"

#include <algorithm>

namespace {

enum class LineEnd { None, LineFeed, CarriageReturnLineFeed };

// What follows the line in the file's bytes.
LineEnd EndOf(const CLineList& lines, uint32_t index) {
    const std::string_view bytes = lines.Bytes();
    const std::string_view line = lines[index];
    // The pointer difference is an offset only because the line's view points into the same bytes.
    const size_t end = static_cast<size_t>(line.data() - bytes.data()) + line.size();
    if (end >= bytes.size()) {
        return LineEnd::None;
    }
    return bytes[end] == '\r' ? LineEnd::CarriageReturnLineFeed : LineEnd::LineFeed;
}

} // namespace

LineEndDifference CompareLineEnds(const CLineList& newLines, const CLineList& oldLines) {
    LineEndDifference difference;
    const uint32_t count = std::min(newLines.Count(), oldLines.Count());
    for (uint32_t i = 0; i < count; ++i) {
        const LineEnd newEnd = EndOf(newLines, i);
        const LineEnd oldEnd = EndOf(oldLines, i);
        if (newEnd == oldEnd) {
            continue;
        }
        // "a\r\nb" against "a\nb\n" sets lineEnds at the first line and finalLineFeed here at the
        // second.
        if (newEnd == LineEnd::None || oldEnd == LineEnd::None) {
            difference.finalLineFeed = true;
        } else {
            difference.lineEnds = true;
        }
    }
    return difference;
}
