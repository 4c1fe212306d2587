#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// A window's size and place from one run of the program to the next, kept in the state
// directory (platform::WindowStateFilePath) under the window's name. Restoring before the
// window is first shown gives it its last size (never below its minimum, never beyond the
// screen), its place when that is still on a screen, and its maximised state; a window
// never saved opens at firstSize, cut to the screen (an empty one: the size it has).
// Saving is best effort: a place that cannot be kept is no reason to bother the user.
void RestorePlacement(QWidget& window, const char* name, QSize firstSize = QSize());
void SavePlacement(const QWidget& window, const char* name);

// The room that the screen of the window (the primary screen before it is shown) leaves to
// windows.
QRect ScreenRoom(const QWidget& window);

} // namespace ui
