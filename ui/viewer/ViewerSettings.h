#pragma once

#include "linediff/LineOptions.h"

namespace viewer {

// Whether a viewer opens in two columns: the user's last choice, kept in the history
// file. False when nothing was kept.
bool LoadSideBySide();
// Keeps the choice for the next viewer; false when the file could not be written (the
// choice then holds for this viewer alone).
bool SaveSideBySide(bool sideBySide);

// The line comparison options of the last viewer (none when nothing was kept).
linediff::LineOptions LoadLineOptions();
// Keeps them for the next viewer; false when the file could not be written (they then
// hold for this viewer alone).
bool SaveLineOptions(const linediff::LineOptions& options);

} // namespace viewer
