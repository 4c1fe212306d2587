/*
 * Reduces a full line difference of two files to a yes or no; the caller puts the result of
 * CountedLineEnds into options.lineEnds, as SameUnderOptions takes the options unchanged.
 */
#include "linediff/SameUnderOptions.h"

#include "linediff/CLineDiff.h"
#include "linediff/DiffRuns.h"
#include "platform/TextEncoding.h"

#include <new>

namespace linediff {

LineEndsCount CountedLineEnds(const LineOptions& options, bool crLfIsLf) {
    if (options.ignoreAllSpace || options.ignoreSpaceChange) {
        return LineEndsCount::None;
    }
    // With crLfIsLf, "a\r\n" equals "a\n", but a last "a" without a line feed differs from both.
    return crLfIsLf ? LineEndsCount::FinalLineFeedOnly : LineEndsCount::All;
}

bool SameUnderOptions(std::string newBytes, std::string oldBytes, const LineOptions& options,
                      StopCheck* stop) {
    // One binary side is enough; this must precede the moves below, which give the bytes away.
    if (platform::HasNulInHead(newBytes) || platform::HasNulInHead(oldBytes)) {
        return newBytes == oldBytes;
    }
    CLineDiff diff;
    if (!diff.LoadNewBytes(std::move(newBytes)) || !diff.LoadOldBytes(std::move(oldBytes))) {
        throw std::bad_alloc();
    }
    diff.SetOptions(options);
    diff.SetStopCheck(stop);
    diff.Compute();
    return CountedChanges(diff.Runs()) == 0;
}

} // namespace linediff
