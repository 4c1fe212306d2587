/*
 * Answers requests on the spot, as a user who declines would, so callers go on without a window or
 * an event loop.
 */
#include "ui/common/UnattendedInteraction.h"

#include <QCoreApplication>

#include <cstdio>

namespace ui {

// The caller's default answer is ignored: a Yes preset for a YesNo box still gives No.
MessageAnswer UnattendedInteraction::Message(QWidget*, const QString& text, const QString& caption,
                                             MessageIcon, MessageButtons buttons,
                                             std::optional<MessageAnswer>) {
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::RetryCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::No;
    }
    // Reached only when buttons holds none of the values above.
    return MessageAnswer::Cancel;
}

std::optional<std::string> UnattendedInteraction::PickFolder(QWidget*, const QString&,
                                                             const std::string&) {
    return std::nullopt;
}

// Nobody is there to read what a program would show.
void UnattendedInteraction::OpenFile(const std::string&, OpenFailed failed) {
    // The callback runs before OpenFile returns, so the caller must be ready for it by then.
    failed(QCoreApplication::translate("Interaction", "無人の実行では開きません"));
}

QAction* UnattendedInteraction::PopupMenu(QMenu&, const QPoint&) {
    return nullptr;
}

} // namespace ui
