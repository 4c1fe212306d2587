/*
 * Routes message boxes and other user prompts through one process-wide pointer, s_installed,
 * falling back to a built-in Qt implementation while it is null.
 */
#include "ui/common/Interaction.h"

#include "ui/common/QtInteraction.h"

namespace ui {

namespace {

// Borrowed: whoever installs an object puts the returned previous pointer back before destroying
// it.
Interaction* s_installed = nullptr;

} // namespace

Interaction& CurrentInteraction() {
    static QtInteraction s_qtInteraction;
    return s_installed ? *s_installed : s_qtInteraction;
}

Interaction* InstallInteraction(Interaction* interaction) {
    Interaction* previous = s_installed;
    s_installed = interaction;
    return previous;
}

MessageAnswer ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon,
                             MessageButtons buttons, const QString& caption,
                             std::optional<MessageAnswer> defaultAnswer) {
    const QString shown = caption.isEmpty() ? QString::fromUtf8(kAppName) : caption;
    return CurrentInteraction().Message(parent, text, shown, icon, buttons, defaultAnswer);
}

} // namespace ui
