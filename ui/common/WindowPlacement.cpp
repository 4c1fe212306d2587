/*
 * Keeps window geometry in an INI file, with the keys x, y, width, height and maximized under each
 * window's name. Saving changes those keys for one window and writes the file back; restoring fits
 * the saved size to the screen under the saved position, then moves and maximises the window.
 */
#include "ui/common/WindowPlacement.h"

#include "platform/IniFile.h"
#include "platform/SettingsDir.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <string>

namespace ui {

namespace {

// Text that std::stoi rejects or that overflows an int gives the fallback, as empty text does;
// trailing characters are ignored, so 640px reads as 640.
int Number(const platform::IniFile& file, const char* name, const char* key, int fallback) {
    const std::string text = file.GetString(name, key);
    try {
        return text.empty() ? fallback : std::stoi(text);
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

void RestorePlacement(QWidget& window, const char* name, QSize firstSize) {
    const platform::IniFile file(platform::WindowStateFilePath());
    const QSize size(Number(file, name, "width", 0), Number(file, name, "height", 0));
    // True when either side is zero or less, so one bad width also discards the saved place and
    // maximised state.
    if (size.isEmpty()) {
        if (!firstSize.isEmpty()) {
            window.resize(firstSize.boundedTo(ScreenRoom(window).size())
                              .expandedTo(window.minimumSize())
                              .boundedTo(window.maximumSize()));
        }
        return;
    }
    const QPoint place(Number(file, name, "x", 0), Number(file, name, "y", 0));
    const QScreen* screen = QGuiApplication::screenAt(place);
    // A size kept from a larger screen is cut to the one the window opens on.
    const QScreen* shownOn = screen ? screen : QGuiApplication::primaryScreen();
    const QSize room = shownOn ? shownOn->availableSize() : size;
    // The minimum is applied after the room and wins over it: 1200 saved, 800 of room and a
    // minimum of 900 give 900.
    window.resize(
        size.boundedTo(room).expandedTo(window.minimumSize()).boundedTo(window.maximumSize()));
    if (screen != nullptr) {
        window.move(place);
    }
    if (Number(file, name, "maximized", 0) != 0) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

void SavePlacement(const QWidget& window, const char* name) {
    platform::IniFile file(platform::WindowStateFilePath());
    const bool maximized = window.isMaximized();
    // A maximised window comes back to its last ordinary size when it is restored.
    const QRect normal = maximized ? window.normalGeometry() : window.geometry();
    // pos() includes the window frame, as move() expects; the corner of geometry() lies inside it
    // and would shift the window on each restore.
    const QPoint place = maximized ? normal.topLeft() : window.pos();
    const std::pair<const char*, int> values[] = {{"x", place.x()},
                                                  {"y", place.y()},
                                                  {"width", normal.width()},
                                                  {"height", normal.height()},
                                                  {"maximized", maximized ? 1 : 0}};
    for (const auto& [key, value] : values) {
        file.SetString(name, key, std::to_string(value));
    }
    if (platform::EnsureStateDirectory()) {
        file.Save();
    }
}

QRect ScreenRoom(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // With no screen the window's own size is the room, so bounding by it changes nothing.
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), window.size());
}

} // namespace ui
