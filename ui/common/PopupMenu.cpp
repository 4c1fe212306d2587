/*
 * Builds a popup menu from its template and ties each action to its command number through the
 * action's data. The same number later finds an action in the menu or identifies the one the user
 * chose.
 */
#include "ui/common/PopupMenu.h"

#include "res/MenuTemplate.h"
#include "ui/common/DialogBuilder.h"

#include <QAction>
#include <QMenu>

namespace ui {

std::unique_ptr<QMenu> LoadPopupMenu(int index, QWidget* parent) {
    const res::MenuTemplate& menuTemplate = res::PopupMenuTemplate();
    const res::PopupTemplate& popup = menuTemplate.popups.at(index);
    auto menu =
        std::make_unique<QMenu>(ui::TemplateText(menuTemplate.context, popup.title), parent);
    for (const res::MenuItemTemplate& item : popup.items) {
        if (item.command == res::kSeparator) {
            menu->addSeparator();
        } else {
            menu->addAction(ui::TemplateText(menuTemplate.context, item.text))
                ->setData(item.command);
        }
    }
    return menu;
}

QAction* MenuItem(const QMenu& menu, int command) {
    for (QAction* action : menu.actions()) {
        // A separator has no data and would read as command 0, so it is passed over. The action
        // returned belongs to the menu and dies with it.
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
