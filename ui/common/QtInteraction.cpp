#include "ui/common/QtInteraction.h"

#include "ui/common/TextConversion.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ui {

namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ToQt(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    case MessageAnswer::Retry:
        break;
    }
    return QMessageBox::Retry;
}

// The close box counts as Cancel where there is one, as it does on Windows.
MessageAnswer FromQt(int pressed, MessageButtons buttons) {
    switch (pressed) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    default:
        // Cancel has no case of its own and arrives here with whatever else is not listed. A box
        // with only an Ok button still answers Ok, so its caller never gets an answer it did not
        // offer.
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
}

// A box as narrow as a short text would cut its own caption; the box is made as wide as
// the caption needs in the title bar.
void KeepCaptionInView(QMessageBox& box, const QString& caption) {
    // That the box is laid out by a grid is Qt's internal choice; with another layout it is simply
    // shown at its usual width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    const int width =
        QFontMetrics(QApplication::font()).horizontalAdvance(caption) + kTitleBarButtonsWidth;
    // The box takes its size from its layout, so the width is forced from inside: a spacer without
    // height in a new last row, across all columns. A caption 200 pixels wide asks for 320. The
    // layout takes ownership of the spacer.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

// A message box has nothing to minimise or maximise: only its close box.
MessageAnswer QtInteraction::Message(QWidget* parent, const QString& text, const QString& caption,
                                     MessageIcon icon, MessageButtons buttons,
                                     std::optional<MessageAnswer> defaultAnswer) {
    QMessageBox box(ToQt(icon), caption, text, ToQt(buttons), parent,
                    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
    box.setTextFormat(Qt::PlainText);
    if (defaultAnswer) {
        box.setDefaultButton(ToQt(*defaultAnswer));
    }
    KeepCaptionInView(box, caption);
    return FromQt(box.exec(), buttons);
}

std::optional<std::string> QtInteraction::PickFolder(QWidget* parent, const QString& title,
                                                     const std::string& startFolder) {
    const QString chosen =
        QFileDialog::getExistingDirectory(parent, title, DisplayText(startFolder));
    // Qt reports a cancelled picker as an empty string.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return TextBytes(chosen);
}

// The desktop's opener, xdg-open, is followed to its end: it exits with a failure when no
// program takes the file, which QDesktopServices would not tell. It is not a child of
// any object, so the program it starts outlives a window that closes first.
void QtInteraction::OpenFile(const std::string& path, OpenFailed failed) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        failed(QCoreApplication::translate("Interaction",
                                           "ファイルを開くプログラム (xdg-open) がありません"));
        return;
    }
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             failed(QCoreApplication::translate(
                                        "Interaction", "xdg-open が失敗しました (終了コード %1)")
                                        .arg(status == QProcess::NormalExit ? code : -1));
                         }
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             failed(process->errorString());
                             process->deleteLater();
                         }
                     });
    process->start(opener, {LocalFileUrl(path).toString(QUrl::FullyEncoded)});
}

QAction* QtInteraction::PopupMenu(QMenu& menu, const QPoint& globalPos) {
    // Returns null when the menu is closed without a choice.
    return menu.exec(globalPos);
}

} // namespace ui
