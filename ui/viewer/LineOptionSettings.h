#pragma once

#include "linediff/LineOptions.h"

namespace viewer {

// The viewer's line comparison options as the settings keep them (none when not kept).
LineOptions LoadLineOptions();

// Keeps them for the next viewer; a settings file that cannot be written keeps the old
// ones, and the options hold for this viewer all the same.
void SaveLineOptions(const LineOptions& options);

} // namespace viewer
