#pragma once

#include "linediff/LineOptions.h"
#include "platform/PresentFile.h"

#include <functional>

namespace engine {

// True when both files hold the same bytes from their current positions to their ends.
// A read error on either side counts as a difference, never as equal.
bool FilesEqual(platform::PresentFile& first, platform::PresentFile& second);

// The comparison of two files just opened: files of different sizes differ without being
// read; of the others, the bytes up to the size they had when opened are compared, and
// the end of each file is taken to be there. A file without blocks of its own (empty, or
// of /proc or /sys) has no size to go by and is read to its end.
//
// keepGoing, when given, is asked between blocks; when it says no, the comparison ends
// unanswered (false, with trouble->stopped set). trouble, when given, receives the errno
// of a read that failed on either side.
struct CompareTrouble {
    int firstError = 0;
    int secondError = 0;
    bool stopped = false;
};
bool SameContents(platform::PresentFile& first, platform::PresentFile& second,
                  CompareTrouble* trouble = nullptr,
                  const std::function<bool()>* keepGoing = nullptr);

// Whether two files just opened, or read already, hold the same text once every CR that
// stands directly before an LF is left out (a CR LF line end against an LF one). Both
// are read again from their starts. A file with a NUL byte within its first 8 KiB is no
// text, and such a pair is never the same here. keepGoing and trouble as above.
bool SameTextAcrossLineEnds(platform::PresentFile& first, platform::PresentFile& second,
                            CompareTrouble* trouble = nullptr,
                            const std::function<bool()>* keepGoing = nullptr);

// Whether two files just opened, or read already, hold the same lines under options
// (linediff::SameUnderOptions): both are read whole again from their starts. A pair too
// large for memory is never the same here. keepGoing and trouble as above.
bool SameLinesUnderOptions(platform::PresentFile& first, platform::PresentFile& second,
                           const linediff::LineOptions& options,
                           CompareTrouble* trouble = nullptr,
                           const std::function<bool()>* keepGoing = nullptr);

} // namespace engine
