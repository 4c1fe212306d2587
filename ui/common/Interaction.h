#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace ui {

// The caption of every message box that has none of its own.
inline constexpr const char* kAppName = "DirSift";

// What a window manager's title bar takes beside the title: the icon and the buttons.
inline constexpr int kTitleBarButtonsWidth = 120;

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

// Why the desktop opened no program for a file, in the user's words.
using OpenFailed = std::function<void(const QString& reason)>;

// Everything that waits for the user in a window of its own or hands a file to the
// desktop. The windows reach it only through CurrentInteraction(), so tests can answer
// for the user and nothing blocks on a modal window.
class Interaction {
public:
    virtual ~Interaction() = default;

    // A modal message box; the caption is already filled in. Return presses
    // defaultAnswer's button, or the first button when there is none.
    virtual MessageAnswer Message(QWidget* parent, const QString& text, const QString& caption,
                                  MessageIcon icon, MessageButtons buttons,
                                  std::optional<MessageAnswer> defaultAnswer) = 0;
    // The folder picker, starting in startFolder (bytes). The chosen folder as bytes, or
    // nothing when the user cancelled.
    virtual std::optional<std::string> PickFolder(QWidget* parent, const QString& title,
                                                  const std::string& startFolder) = 0;
    // The desktop's "open" of a file (bytes; a relative path is taken from the current
    // directory). failed hears why no program opened it, on the window's thread: at once
    // when no opener could be started, or when the opener ended without opening it.
    virtual void OpenFile(const std::string& path, OpenFailed failed) = 0;
    // Shows the popup menu at a global position; the chosen action, or null.
    virtual QAction* PopupMenu(QMenu& menu, const QPoint& globalPos) = 0;
};

// The process-wide implementation: the Qt one unless another is installed.
Interaction& CurrentInteraction();
// Installs an implementation for the whole process and returns the one it replaces;
// null puts the Qt implementation back. The caller keeps ownership.
Interaction* InstallInteraction(Interaction* interaction);

// A message box through the current implementation; an empty caption shows kAppName.
// A question whose Yes loses data passes MessageAnswer::No as its default.
MessageAnswer ShowMessageBox(QWidget* parent, const QString& text,
                             MessageIcon icon = MessageIcon::None,
                             MessageButtons buttons = MessageButtons::Ok,
                             const QString& caption = QString(),
                             std::optional<MessageAnswer> defaultAnswer = std::nullopt);

} // namespace ui
