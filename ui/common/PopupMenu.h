#pragma once

#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace ui {

// LoadMenu and GetSubMenu: a fresh QMenu of popup index of menu 129, each action carrying
// its command number (MenuCommand). Loaded anew for every use, so a greyed item never
// carries over.
std::unique_ptr<QMenu> LoadPopupMenu(int index, QWidget* parent = nullptr);

// The action of a command, or null.
QAction* MenuItem(const QMenu& menu, int command);

// The command of a chosen action; 0 for none.
int MenuCommand(const QAction* action);

} // namespace ui
