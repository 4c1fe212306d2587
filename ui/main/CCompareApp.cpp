#include "ui/main/CCompareApp.h"

#include "platform/QuitSignal.h"
#include "platform/ReadFailure.h"
#include "platform/TerminalText.h"
#include "ui/common/ApplicationStart.h"
#include "ui/common/Translations.h"
#include "ui/common/UnattendedInteraction.h"
#include "ui/main/CCompareDlg.h"
#include "ui/main/QuitRequest.h"
#include "ui/merge/CMergeViewDlg.h"
#include "ui/merge/MergeTextView.h"
#include "ui/merge/OpenMergeView.h"
#include "ui/viewer/CDiffViewDlg.h"
#include "ui/viewer/ViewerSettings.h"
#include "ui/viewer/DiffDocument.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <future>
#include <unistd.h>

using namespace engine;

namespace {

// Exit status when the directories of the command line were refused.
constexpr int kRefusedExit = 2;

// Exit status when a file of the viewer could not be read.
constexpr int kUnreadableExit = 2;

// The windows speak the user's language for as long as the result lives.
std::unique_ptr<ui::InterfaceLanguage> SetUpApplication(QApplication& app) {
    QApplication::setApplicationName("dirsift");
    QApplication::setDesktopFileName("dirsift");
    QApplication::setWindowIcon(CCompareDlg::ProgramIcon());
    QuitRequest::Instance().WatchSession(app);
    return std::make_unique<ui::InterfaceLanguage>(app, ui::InterfaceLocale(),
                                                   ui::InstalledTranslationsDirectory());
}

// A quit signal that came while the window was being made may have been served before
// the window listened for it: once it listens, the loop is not entered for it.
bool QuitSignalCame() {
    return platform::QuitSignalNumber() != 0;
}

} // namespace

int RunCompareApp(int argc, char** argv, const std::vector<std::string>& dirs,
                  const CompareAppChoices& choices, std::unique_ptr<BackgroundRun> early) {
    const bool quitWhenDone = choices.quitWhenDone;
    const std::unique_ptr<QApplication> app = ui::StartApplication(argc, argv);
    const auto language = SetUpApplication(*app);
    // A refused run must end the program, not wait for a box nobody will close.
    ui::UnattendedInteraction unattended;
    ui::Interaction* previous = quitWhenDone ? ui::InstallInteraction(&unattended) : nullptr;

    CCompareDlg dlg;
    dlg.m_jobs = choices.jobs;
    dlg.m_storeHistory = choices.storeHistory;
    QObject::connect(&dlg, &QDialog::finished, app.get(), [] { QCoreApplication::quit(); });
    const bool quitEarly = QuitSignalCame();
    int refused = 0;
    bool interrupted = false;
    bool unreadable = false;
    if (!quitEarly) {
        dlg.show();
    }
    if (!quitEarly && !dirs.empty()) {
        // Started from the event loop, so the window is up and painted while it runs.
        if (quitWhenDone) {
            QObject::connect(
                &dlg, &CCompareDlg::comparisonEnded, &dlg,
                [&] {
                    interrupted = dlg.LastOutcome() == RunOutcome::Interrupted;
                    unreadable = !dlg.m_result.unreadable.empty();
                    dlg.close();
                },
                Qt::SingleShotConnection);
        }
        QTimer::singleShot(0, &dlg, [&, quitWhenDone] {
            if (!dlg.StartWith(dirs, std::move(early)) && quitWhenDone) {
                refused = kRefusedExit;
                dlg.close();
            }
        });
    }
    int status = quitEarly ? 0 : app->exec();
    if (quitWhenDone) {
        ui::InstallInteraction(previous);
    }
    if (refused != 0) {
        return refused;
    }
    // Partial results are no answer: a script must not take them for a finished run. Nor
    // is a run that could not read some of the trees, as --report counts it.
    if (interrupted || QuitSignalCame()) {
        return platform::QuitExitStatus();
    }
    return unreadable ? kUnreadableExit : status;
}

int RunViewerApp(int argc, char** argv, const std::string& newFile, const std::string& oldFile,
                 bool quitWhenDone, bool sideBySide) {
    // The files are read and compared while the window system starts.
    std::shared_ptr<viewer::DiffComputation> computation =
        CDiffViewDlg::StartComputation(newFile, oldFile, std::string(), viewer::LoadLineOptions());
    const std::unique_ptr<QApplication> app = ui::StartApplication(argc, argv);
    const auto language = SetUpApplication(*app);
    CDiffViewDlg dlg;
    dlg.m_newRoot = newFile;
    dlg.m_oldRoot = oldFile;
    dlg.UseComputation(std::move(computation));
    if (sideBySide) {
        dlg.SetSideBySide(true);
    }
    QObject::connect(&dlg, &QDialog::finished, app.get(), [] { QCoreApplication::quit(); });
    QObject::connect(&QuitRequest::Instance(), &QuitRequest::requested, &dlg, &QDialog::reject);
    int status = 0;
    if (quitWhenDone) {
        QObject::connect(&dlg, &CDiffViewDlg::TextShown, &dlg, [&dlg, &status](bool readOk) {
            if (!readOk) {
                const std::string& path = dlg.UnreadablePath();
                std::fprintf(stderr, "dirsift: cannot read %s: %s\n",
                             platform::ForDescriptor(STDERR_FILENO, path).c_str(),
                             qUtf8Printable(viewer::ReadFailureText(dlg.UnreadableReason())));
                status = kUnreadableExit;
            }
            dlg.close();
        });
    }
    if (QuitSignalCame()) {
        return platform::QuitExitStatus();
    }
    dlg.show();
    const int exitStatus = app->exec();
    if (QuitSignalCame()) {
        return platform::QuitExitStatus();
    }
    return status ? status : exitStatus;
}

int RunMergeViewApp(int argc, char** argv, const merge3::MergePaths& paths, bool quitWhenDone) {
    // The files are read and merged while the window system starts.
    std::future<merge3::PreparedMerge> preparing =
        std::async(std::launch::async, merge3::PrepareMerge, paths);
    const std::unique_ptr<QApplication> app = ui::StartApplication(argc, argv);
    const auto language = SetUpApplication(*app);
    merge3::PreparedMerge merge = preparing.get();
    if (!merge.Ready()) {
        const QString text = mergeview::UnmergedText(merge);
        std::fprintf(stderr, "dirsift: %s\n", qUtf8Printable(text));
        if (!quitWhenDone) {
            ui::ShowMessageBox(nullptr, text, ui::MessageIcon::Error);
        }
        return kUnreadableExit;
    }
    CMergeViewDlg dlg(std::move(merge));
    if (quitWhenDone) {
        // Queued: the close comes after the paint has ended, not inside it.
        QObject::connect(dlg.View(), &mergeview::MergeTextView::Painted, &dlg, &QDialog::close,
                         Qt::QueuedConnection);
    }
    QObject::connect(&dlg, &QDialog::finished, app.get(), [] { QCoreApplication::quit(); });
    QObject::connect(&QuitRequest::Instance(), &QuitRequest::requested, &dlg, &QDialog::reject);
    if (QuitSignalCame()) {
        return platform::QuitExitStatus();
    }
    dlg.show();
    const int status = app->exec();
    return QuitSignalCame() ? platform::QuitExitStatus() : status;
}
