/*
 * Drives modal windows and the desktop's file opener through QtInteraction and checks the answers
 * it returns. Message and PickFolder block in an event loop of their own, so each test first
 * queues an action with WhenModalShows and then makes the blocking call; the action runs inside
 * that loop, reads or operates the window and lets the call return. Actions may capture locals of
 * the test by reference because the test is still waiting in the call. OpenFile reports through a
 * callback instead, so its test swaps in an opener by way of PATH and waits for the report.
 */
#include "ui/common/QtInteraction.h"
#include "ui/common/Interaction.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

// Acts on the modal window as soon as the event loop of exec() shows it (a window that
// never shows fails the test instead of hanging it).
void WhenModalShows(std::function<void(QWidget&)> act, int triesLeft = 10000) {
    // A zero timer fires once the event loop is running, so this has to be called before the call
    // that blocks. While no modal window is active it queues itself again with one try less.
    QTimer::singleShot(0, [act, triesLeft] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(*modal);
        } else if (triesLeft > 0) {
            WhenModalShows(act, triesLeft - 1);
        } else {
            // Leaving the event loops lets a blocked call return, so that the test ends with the
            // failure recorded here.
            ADD_FAILURE() << "no modal window";
            QApplication::exit();
        }
    });
}

} // namespace

TEST(QtInteraction, MessageBoxAnswersThePressedButton) {
    struct Case {
        ui::MessageButtons buttons;
        QMessageBox::StandardButton press; // NoButton: the close box
        ui::MessageAnswer answer;
    };
    // The close box has to give an answer the buttons allow: Ok where that is the only button,
    // Cancel for OkCancel.
    const Case cases[] = {
        {ui::MessageButtons::Ok, QMessageBox::Ok, ui::MessageAnswer::Ok},
        {ui::MessageButtons::Ok, QMessageBox::NoButton, ui::MessageAnswer::Ok},
        {ui::MessageButtons::OkCancel, QMessageBox::Cancel, ui::MessageAnswer::Cancel},
        {ui::MessageButtons::OkCancel, QMessageBox::NoButton, ui::MessageAnswer::Cancel},
        {ui::MessageButtons::YesNo, QMessageBox::No, ui::MessageAnswer::No},
        {ui::MessageButtons::YesNoCancel, QMessageBox::Yes, ui::MessageAnswer::Yes},
        {ui::MessageButtons::RetryCancel, QMessageBox::Retry, ui::MessageAnswer::Retry},
    };
    ui::QtInteraction qt;
    for (const Case& c : cases) {
        QString caption;
        QString text;
        WhenModalShows([&](QWidget& modal) {
            // A cast to a reference throws when the modal window is of another type, so a wrong
            // window cannot pass unnoticed.
            auto& box = dynamic_cast<QMessageBox&>(modal);
            caption = box.windowTitle();
            text = box.text();
            if (c.press == QMessageBox::NoButton) {
                box.close();
            } else {
                box.button(c.press)->click();
            }
        });
        EXPECT_EQ(qt.Message(nullptr, "<b>本文</b>", "DirSift", ui::MessageIcon::Error, c.buttons,
                             std::nullopt),
                  c.answer);
        EXPECT_EQ(caption, "DirSift");
        EXPECT_EQ(text, "<b>本文</b>");
    }
}

// Return presses the default: the first button unless the question names another.
TEST(QtInteraction, ReturnGivesTheQuestionsDefaultAnswer) {
    const std::pair<std::optional<ui::MessageAnswer>, ui::MessageAnswer> cases[] = {
        {std::nullopt, ui::MessageAnswer::Yes},
        {ui::MessageAnswer::No, ui::MessageAnswer::No},
    };
    ui::QtInteraction qt;
    for (const auto& [defaultAnswer, answer] : cases) {
        // The key goes to the box itself and not to one of its buttons, so the box's default
        // decides the answer.
        WhenModalShows([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Return); });
        EXPECT_EQ(qt.Message(nullptr, "消しますか", "DirSift", ui::MessageIcon::Warning,
                             ui::MessageButtons::YesNo, defaultAnswer),
                  answer);
    }
}

// A one-word message under a long caption: the box is wide enough for the caption beside
// the title bar's buttons, and has no minimise or maximise button.
TEST(QtInteraction, MessageBoxFitsItsCaptionAndOffersOnlyClosing) {
    const QString caption = QStringLiteral("新ディレクトリとマージディレクトリが同じです — 上書き");
    int width = 0;
    Qt::WindowFlags flags;
    WhenModalShows([&](QWidget& modal) {
        // Width and flags are read while the box is open, before close() lets Message return.
        width = modal.width();
        flags = modal.windowFlags();
        modal.close();
    });
    ui::QtInteraction qt;
    qt.Message(nullptr, "OK?", caption, ui::MessageIcon::Warning, ui::MessageButtons::Ok,
               std::nullopt);
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(caption) +
                         ui::kTitleBarButtonsWidth);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

// The desktop's opener gets an absolute file address, and a failure of it, or its
// absence, is heard.
TEST(QtInteraction, OpenFileHearsWhenNoOpenerOpensTheFile) {
    TempDir dir;
    const std::string bin = dir / "bin";
    makeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/address\"\nexit 4\n");
    // Without the execute permission the script would not be found as a program through PATH.
    ASSERT_EQ(::chmod((bin + "/xdg-open").c_str(), 0755), 0);
    const std::string savedPath = ::getenv("PATH");
    const QString savedDir = QDir::currentPath();
    // The relative path given to OpenFile is resolved against the current folder, which makes the
    // expected address predictable.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.Path())));
    ui::QtInteraction qt;
    // The first PATH finds the failing script. The second names a folder the test never creates,
    // so no opener is found at all.
    for (const std::string& path : {bin, dir / "empty"}) {
        ::setenv("PATH", path.c_str(), 1);
        std::optional<QString> reason;
        qt.OpenFile("relcfg/Result.txt", [&reason](const QString& why) { reason = why; });
        // The report may come only after the opener has ended, so events are processed until it
        // arrives, for at most 30 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&reason] { return reason.has_value(); }, 30000)) << path;
        EXPECT_EQ(reason.value_or(QString()),
                  path == bin ? "xdg-open が失敗しました (終了コード 4)"
                              : "ファイルを開くプログラム (xdg-open) がありません");
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    // The current folder and PATH belong to the whole process; later tests would otherwise run
    // with the changed ones.
    QDir::setCurrent(savedDir);
    EXPECT_EQ(readFile(bin + "/address"), "file://" + dir.Path() + "/relcfg/Result.txt");
}

TEST(QtInteraction, FolderPickerStartsInTheFolderAndGivesTheChoiceAsBytes) {
    TempDir temp;
    makeDir(temp / "新しい/sub");
    ui::QtInteraction qt;
    for (bool accept : {true, false}) {
        QString started;
        WhenModalShows([&](QWidget& modal) {
            auto& dialog = dynamic_cast<QFileDialog&>(modal);
            started = dialog.directory().absolutePath();
            if (accept) {
                dialog.selectFile(QString::fromStdString(temp / "新しい/sub"));
                // accept() is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog&>(dialog).accept();
            } else {
                dialog.reject();
            }
        });
        const auto chosen = qt.PickFolder(nullptr, "フォルダの指定", temp / "新しい");
        EXPECT_EQ(started.toStdString(), temp / "新しい");
        if (accept) {
            EXPECT_EQ(chosen, temp / "新しい/sub");
        } else {
            EXPECT_EQ(chosen, std::nullopt);
        }
    }
}
