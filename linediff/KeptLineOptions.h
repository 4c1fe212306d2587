#pragma once

#include "linediff/LineOptions.h"

namespace linediff {

// The four choices of line options (white space, its amount, case, blank lines) as kept
// in a section of the history file: none when nothing was kept. The line ends are not
// kept here.
LineOptions LoadKeptLineOptions(const char* section);
// Keeps them; false when the file could not be written.
bool SaveKeptLineOptions(const char* section, const LineOptions& options);

} // namespace linediff
