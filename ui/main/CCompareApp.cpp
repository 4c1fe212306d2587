#include "CCompareApp.h"

#include "CCompareDlg.h"
#include "QuitRequest.h"
#include "UnattendedInteraction.h"

#include <QApplication>
#include <QTimer>

namespace {

// Exit status when the directories of the command line were refused.
constexpr int kRefusedExit = 2;

} // namespace

int RunCompareApp(int argc, char** argv, const std::vector<std::string>& dirs, bool quitWhenDone,
                  unsigned jobs) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("dirsift");
    QApplication::setDesktopFileName("dirsift");
    QApplication::setWindowIcon(CCompareDlg::ProgramIcon());
    CQuitRequest::Instance().WatchSession(app);
    // A refused run must end the program, not wait for a box nobody will close.
    ui::UnattendedInteraction unattended;
    ui::Interaction* previous = quitWhenDone ? ui::InstallInteraction(&unattended) : nullptr;

    CCompareDlg dlg;
    dlg.m_jobs = jobs;
    QObject::connect(&dlg, &QDialog::finished, &app, [] { QCoreApplication::quit(); });
    dlg.show();
    int refused = 0;
    if (!dirs.empty()) {
        // Started from the event loop, so the window is up and painted while it runs.
        QTimer::singleShot(0, &dlg, [&dlg, &dirs, &refused, quitWhenDone] {
            const bool ran = dlg.StartWith(dirs).has_value();
            if (quitWhenDone) {
                refused = ran ? 0 : kRefusedExit;
                dlg.close();
            }
        });
    }
    int status = app.exec();
    if (quitWhenDone) {
        ui::InstallInteraction(previous);
    }
    return refused ? refused : status;
}
