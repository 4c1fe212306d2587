#pragma once

#include "ui/common/Interaction.h"

namespace ui {

// For runs that nobody watches (scripts, benchmarks): a message goes to standard error
// and is answered at once with the answer that changes nothing (OK, Cancel or No);
// no folder is picked, no file handed over, no menu item chosen. Nothing waits.
class UnattendedInteraction : public Interaction {
public:
    MessageAnswer Message(QWidget* parent, const QString& text, const QString& caption,
                          MessageIcon icon, MessageButtons buttons,
                          std::optional<MessageAnswer> defaultAnswer) override;
    std::optional<std::string> PickFolder(QWidget* parent, const QString& title,
                                          const std::string& startFolder) override;
    void OpenFile(const std::string& path, OpenFailed failed) override;
    QAction* PopupMenu(QMenu& menu, const QPoint& globalPos) override;
};

} // namespace ui
