#pragma once

#include <QApplication>

#include <memory>

namespace ui {

// Exit status when no window system can be reached, as without a display.
inline constexpr int kNoWindowSystemExit = 2;

// The application, on the first window system that starts (Qt tries Wayland, then X11).
// When none can, the program says so on standard error and ends with
// kNoWindowSystemExit, where Qt would abort with a core dump and the advice to reinstall.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

} // namespace ui
