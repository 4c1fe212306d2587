#pragma once

class QWidget;

namespace ui {

// A window's size and place from one run of the program to the next, kept in the state
// directory (platform::WindowStateFilePath) under the window's name. Restoring before the
// window is first shown gives it its last size (never below its minimum, never beyond the
// screen), its place when that is still on a screen, and its maximised state; a window never saved keeps the size
// it has. Saving is best effort: a place that cannot be kept is no reason to bother the
// user.
void RestorePlacement(QWidget& window, const char* name);
void SavePlacement(const QWidget& window, const char* name);

} // namespace ui
