#pragma once

#include "ui/common/Interaction.h"

#include <QPoint>
#include <QStringList>

#include <deque>
#include <optional>
#include <string>
#include <vector>

// An interaction for tests: installed for its lifetime, it records everything a window
// would have shown and answers from queues, so no test waits on a modal window. With an
// empty queue a message box answers as Return would: its default, else Ok (Yes, Retry), the folder
// picker is cancelled and a popup menu is dismissed.
class ScriptedInteraction : public ui::Interaction {
public:
    struct ShownMessage {
        QString text;
        QString caption;
        ui::MessageIcon icon;
        ui::MessageButtons buttons;
        std::optional<ui::MessageAnswer> defaultAnswer;
    };
    struct ShownPicker {
        QString title;
        std::string startFolder;
    };
    struct ShownMenu {
        QStringList actions; // the texts of the menu's actions, separators left out
        QPoint position;
        QStringList greyed; // the texts of the actions shown disabled
    };

    ScriptedInteraction();
    ~ScriptedInteraction() override;
    ScriptedInteraction(const ScriptedInteraction&) = delete;
    ScriptedInteraction& operator=(const ScriptedInteraction&) = delete;

    void AnswerMessage(ui::MessageAnswer answer) { m_messageAnswers.push_back(answer); }
    // nullopt: the user cancels the picker.
    void AnswerFolder(std::optional<std::string> folder) { m_folderAnswers.push_back(folder); }
    // The text of the action to choose; an empty text dismisses the menu.
    void AnswerMenu(const QString& actionText) { m_menuAnswers.push_back(actionText); }
    void SetOpenResult(bool opened) { m_openResult = opened; }

    const std::vector<ShownMessage>& Messages() const { return m_messages; }
    const std::vector<ShownPicker>& FolderRequests() const { return m_folderRequests; }
    const std::vector<std::string>& OpenedFiles() const { return m_openedFiles; }
    const std::vector<ShownMenu>& Menus() const { return m_menus; }

    ui::MessageAnswer Message(QWidget* parent, const QString& text, const QString& caption,
                              ui::MessageIcon icon, ui::MessageButtons buttons,
                              std::optional<ui::MessageAnswer> defaultAnswer) override;
    std::optional<std::string> PickFolder(QWidget* parent, const QString& title,
                                          const std::string& startFolder) override;
    void OpenFile(const std::string& path, ui::OpenFailed failed) override;
    QAction* PopupMenu(QMenu& menu, const QPoint& globalPos) override;

private:
    ui::Interaction* m_previous;
    std::deque<ui::MessageAnswer> m_messageAnswers;
    std::deque<std::optional<std::string>> m_folderAnswers;
    std::deque<QString> m_menuAnswers;
    bool m_openResult = true;
    std::vector<ShownMessage> m_messages;
    std::vector<ShownPicker> m_folderRequests;
    std::vector<std::string> m_openedFiles;
    std::vector<ShownMenu> m_menus;
};
