#pragma once

#include <QtGlobal> // QT_TRANSLATE_NOOP

#include <string>
#include <vector>

// A menu as its resource script describes it: popups of items; texts are UTF-8, the
// source texts of the translations.
namespace res {

inline constexpr int kSeparator = 0; // MENUITEM SEPARATOR

struct MenuItemTemplate {
    int command; // kSeparator for a separator
    std::string text;
};

struct PopupTemplate {
    std::string title;
    std::vector<MenuItemTemplate> items;
};

struct MenuTemplate {
    int id;
    std::vector<PopupTemplate> popups;
    const char* context = ""; // of its texts' translations
};

// Menu 129: popup 0 "右クリック" of the viewer's text, popup 1 "右クリック2" of the
// result list.
const MenuTemplate& PopupMenuTemplate();

} // namespace res
