/*
 * Declares the Interaction that opens real windows: message boxes, the folder picker and popup
 * menus return only once the user has answered.
 */
#pragma once

#include "ui/common/Interaction.h"

namespace ui {

// The interaction of the running program: QMessageBox, QFileDialog, QDesktopServices
// and QMenu.
class QtInteraction : public Interaction {
public:
    MessageAnswer Message(QWidget* parent, const QString& text, const QString& caption,
                          MessageIcon icon, MessageButtons buttons,
                          std::optional<MessageAnswer> defaultAnswer) override;
    std::optional<std::string> PickFolder(QWidget* parent, const QString& title,
                                          const std::string& startFolder) override;
    // Does not wait for the opener: failed may run after this returns, so what it refers to must
    // still exist then.
    void OpenFile(const std::string& path, OpenFailed failed) override;
    QAction* PopupMenu(QMenu& menu, const QPoint& globalPos) override;
};

} // namespace ui
