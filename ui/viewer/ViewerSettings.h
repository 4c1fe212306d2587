#pragma once

namespace viewer {

// Whether a viewer opens in two columns: the user's last choice, kept in the history
// file. False when nothing was kept.
bool LoadSideBySide();
// Keeps the choice for the next viewer; false when the file could not be written (the
// choice then holds for this viewer alone).
bool SaveSideBySide(bool sideBySide);

} // namespace viewer
