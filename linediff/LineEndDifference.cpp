#include "linediff/LineEndDifference.h"

#include "linediff/CommonBytes.h"

namespace linediff {

namespace {

// The length of the line end at pos (2 for CR LF, 1 for LF), or 0 for a byte of a line.
size_t LineEndAt(std::string_view bytes, size_t pos) {
    if (bytes[pos] == '\n') {
        return 1;
    }
    return bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n' ? 2 : 0;
}

bool IsOneLineEnd(std::string_view rest) {
    return rest == "\n" || rest == "\r\n";
}

} // namespace

// Equal runs are skipped; at each mismatch both sides are read as a line
// end or a line's byte. A CR that matched just before goes with the mismatch when it
// starts a CR LF on one side.
LineEndDifference ClassifyLineEnds(std::string_view newBytes, std::string_view oldBytes) {
    bool lineEnds = false;
    size_t a = 0;
    size_t b = 0;
    for (;;) {
        const size_t common = CommonStartBytes(newBytes.substr(a), oldBytes.substr(b));
        a += common;
        b += common;
        if (a == newBytes.size() && b == oldBytes.size()) {
            return lineEnds ? LineEndDifference::LineEnds : LineEndDifference::None;
        }
        if (a > 0 && newBytes[a - 1] == '\r' &&
            (LineEndAt(newBytes, a - 1) == 2 || LineEndAt(oldBytes, b - 1) == 2)) {
            --a;
            --b;
        }
        if (a == newBytes.size() || b == oldBytes.size()) {
            const bool newShorter = a == newBytes.size();
            const std::string_view shorter = newShorter ? newBytes : oldBytes;
            const std::string_view rest = newShorter ? oldBytes.substr(b) : newBytes.substr(a);
            // After a line end, one more would be an empty line of its own.
            if (!IsOneLineEnd(rest) || shorter.empty() || shorter.back() == '\n') {
                return LineEndDifference::Lines;
            }
            return lineEnds ? LineEndDifference::LineEndsAndFinalLineFeed
                            : LineEndDifference::FinalLineFeed;
        }
        const size_t endA = LineEndAt(newBytes, a);
        const size_t endB = LineEndAt(oldBytes, b);
        if (endA == 0 || endB == 0) {
            return LineEndDifference::Lines;
        }
        lineEnds = lineEnds || endA != endB;
        a += endA;
        b += endB;
    }
}

} // namespace linediff
