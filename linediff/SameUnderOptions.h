#pragma once

#include "linediff/LineOptions.h"
#include "linediff/StopCheck.h"

#include <string>

namespace linediff {

// The line ends that count when two whole files are compared under options: none where
// -w or -b ignore white space (a CR and a missing final line feed are white space to
// diff), only the final line feed where CR LF and LF are one end, else all of them.
LineEndsCount CountedLineEnds(const LineOptions& options, bool crLfIsLf);

// Whether two files are the same under options, as the difference shows them: no added
// or deleted line counts. A file with a NUL byte within its first 8 KiB is binary, and a
// binary pair is the same only byte for byte. Throws std::bad_alloc where the lines do
// not fit in memory, and Stopped when stop asks for it.
bool SameUnderOptions(std::string newBytes, std::string oldBytes, const LineOptions& options,
                      StopCheck* stop = nullptr);

} // namespace linediff
