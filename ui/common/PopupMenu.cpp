#include "ui/common/PopupMenu.h"

#include "res/MenuTemplate.h"

#include <QAction>
#include <QMenu>

namespace ui {

std::unique_ptr<QMenu> LoadPopupMenu(int index, QWidget* parent) {
    const res::PopupTemplate& popup = res::PopupMenuTemplate().popups.at(index);
    auto menu = std::make_unique<QMenu>(QString::fromStdString(popup.title), parent);
    for (const res::MenuItemTemplate& item : popup.items) {
        if (item.command == res::kSeparator) {
            menu->addSeparator();
        } else {
            menu->addAction(QString::fromStdString(item.text))->setData(item.command);
        }
    }
    return menu;
}

QAction* MenuItem(const QMenu& menu, int command) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}

int MenuCommand(const QAction* action) {
    return action ? action->data().toInt() : 0;
}

} // namespace ui
