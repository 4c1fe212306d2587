/*
 * Serves as a ui::Interaction for tests: each override first appends its arguments to a record,
 * then settles its result without waiting. A message, a picker or a menu uses up one queued answer
 * in the order given, so answers must be queued before the call that needs them; opening a file
 * consults a flag instead.
 */
#include "tests/ui/support/ScriptedInteraction.h"

#include <QAction>
#include <QMenu>

namespace {

ui::MessageAnswer DefaultAnswer(ui::MessageButtons buttons) {
    switch (buttons) {
    case ui::MessageButtons::YesNo:
    case ui::MessageButtons::YesNoCancel:
        return ui::MessageAnswer::Yes;
    case ui::MessageButtons::RetryCancel:
        return ui::MessageAnswer::Retry;
    default:
        return ui::MessageAnswer::Ok;
    }
}

// Takes the front answer off the queue; an empty queue gives nullopt, which the callers turn into
// their fallback.
template <class T> std::optional<T> Next(std::deque<T>& queue) {
    if (queue.empty()) {
        return std::nullopt;
    }
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

ScriptedInteraction::ScriptedInteraction() : m_previous(ui::InstallInteraction(this)) {}

// Puts back what the constructor's install returned, so nested instances must end in reverse
// order.
ScriptedInteraction::~ScriptedInteraction() {
    ui::InstallInteraction(m_previous);
}

ui::MessageAnswer ScriptedInteraction::Message(QWidget*, const QString& text,
                                               const QString& caption, ui::MessageIcon icon,
                                               ui::MessageButtons buttons,
                                               std::optional<ui::MessageAnswer> defaultAnswer) {
    m_messages.push_back({text, caption, icon, buttons, defaultAnswer});
    // A queued answer wins over defaultAnswer, and that over the one for the buttons: YesNo with
    // neither gives Yes.
    return Next(m_messageAnswers).value_or(defaultAnswer.value_or(DefaultAnswer(buttons)));
}

std::optional<std::string> ScriptedInteraction::PickFolder(QWidget*, const QString& title,
                                                           const std::string& startFolder) {
    m_folderRequests.push_back({title, startFolder});
    // The queue's elements are themselves optional: an empty queue and a queued cancel both come
    // out as nullopt.
    return Next(m_folderAnswers).value_or(std::nullopt);
}

void ScriptedInteraction::OpenFile(const std::string& path, ui::OpenFailed failed) {
    m_openedFiles.push_back(path);
    if (!m_openResult) {
        failed(QStringLiteral("no opener"));
    }
}

QAction* ScriptedInteraction::PopupMenu(QMenu& menu, const QPoint& globalPos) {
    ShownMenu shown{{}, globalPos, {}};
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            shown.actions << action->text();
        }
        if (!action->isSeparator() && !action->isEnabled()) {
            shown.greyed << action->text();
        }
    }
    m_menus.push_back(shown);
    const QString chosen = Next(m_menuAnswers).value_or(QString());
    // The text must match exactly and the action be enabled: a queued answer naming a greyed
    // action is used up and gives nullptr.
    for (QAction* action : menu.actions()) {
        if (!chosen.isEmpty() && action->text() == chosen && action->isEnabled()) {
            return action;
        }
    }
    return nullptr;
}
