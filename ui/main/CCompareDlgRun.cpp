// Run control: Start and Stop, the status line, the result list and the report.
#include "ui/main/CCompareDlg.h"

#include "engine/Report.h"
#include "platform/AtomicFile.h"
#include "platform/SettingsDir.h"
#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"
#include "ui/main/ResultList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QListView>

#include <cerrno>
#include <cstring>

namespace {

// The order in which Start locks the inputs and the end of a run unlocks them.
constexpr int kLockedDuringRun[] = {res::IDC_START,    res::IDC_BROWSE_NEW, res::IDC_BROWSE_OLD,
                                    res::IDC_SETTINGS, res::IDC_NEW_DIR,    res::IDC_OLD_DIR};

// About the frame rate of a display: more often would only repaint unseen texts.
constexpr int kStatusIntervalMs = 25;

// Serving input costs far more than one step of a run, so a run serves it at most this
// often; Stop is still answered within a few milliseconds.
constexpr qint64 kInputIntervalNs = 1'000'000;

} // namespace

void CCompareDlg::OnStart() {
    // A text too long for a path is refused with the validation message, never run on
    // the entries of an earlier take-over.
    if (!UpdateData(true)) {
        return;
    }
    if (RootsCheck check = PrepareRoots(); check != RootsCheck::Accepted) {
        ShowError(check == RootsCheck::Same ? tr("新旧ディレクトリが同じです")
                                            : tr("ディレクトリを指定してください"));
        return;
    }
    m_inStart = true;
    PromoteRoots();
    LockForRun(true);
    resultlist::Clear(*m_resultList);
    ShowPlainTitle();
    m_running = true;
    m_lastOutcome = RunOrFollow();
    m_running = false;
    LockForRun(false);
    // The end's text, the controls and the list come up in one paint, once Start returns.
    if (m_lastOutcome == RunOutcome::Stopped) {
        ShowEndStatus(qUtf8Printable(tr("中止しました")));
    } else {
        ShowEndStatus(qUtf8Printable(tr("検索終了")));
        ui::FindControl(*this, res::IDC_REPORT)->setEnabled(true);
        m_resultList->setEnabled(true);
        FillResultList();
        ShowRootsInTitle();
    }
    m_abort = false;
    m_inStart = false;
    if (m_closePending) {
        m_closePending = false;
        done(m_pendingResult);
    }
}

void CCompareDlg::LockForRun(bool running) {
    ui::FindControl(*this, res::IDC_STOP)->setEnabled(running);
    for (int id : kLockedDuringRun) {
        ui::FindControl(*this, id)->setEnabled(!running);
    }
    if (running) {
        ui::FindControl(*this, res::IDC_REPORT)->setEnabled(false);
        m_resultList->setEnabled(false);
    }
}

void CCompareDlg::OnStop() {
    m_abort = true;
    if (m_followedRun) {
        m_followedRun->RequestStop();
    }
}

RunOutcome CCompareDlg::RunOrFollow() {
    std::unique_ptr<CBackgroundRun> early = std::move(m_earlyRun);
    if (early && early->Matches(*this)) {
        return Follow(*early);
    }
    early.reset();
    return RunComparison();
}

// The window serves its input as always while the run goes on on its own thread; the
// status line takes the run's latest text at the pace of the display.
RunOutcome CCompareDlg::Follow(CBackgroundRun& run) {
    m_followedRun = &run;
    auto showLatest = [this, &run] {
        if (std::optional<std::string> text = run.TakeStatus()) {
            m_statusText = std::move(*text);
            ApplyStatus();
        }
    };
    showLatest();
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, showLatest);
    poll.start(kStatusIntervalMs);
    QEventLoop loop;
    run.OnFinished(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    loop.exec();
    m_followedRun = nullptr;
    return run.Finish(*this);
}

// A label breaks lines at "\n" only: the "\r" between pass title and path becomes one.
// Painting the status line costs far more than one step of a run, so during a run it
// takes a new text at most every kStatusIntervalMs; a text held back is shown when the
// interval ends (the timer fires while input is served), and the latest text is always
// shown in the end.
bool CCompareDlg::ShowStatus(const std::string& text) {
    m_statusText = text;
    if (!m_running || !m_statusClock.isValid() || m_statusClock.elapsed() >= kStatusIntervalMs) {
        ApplyStatus();
    } else if (!m_statusTimer.isActive()) {
        m_statusTimer.start(static_cast<int>(kStatusIntervalMs - m_statusClock.elapsed()));
    }
    return ServeInput();
}

// A close of the window during a run ends the run as the quit request does; the window
// closes when Start has returned.
bool CCompareDlg::ServeInput() {
    if (!m_running || !m_inputClock.isValid() || m_inputClock.nsecsElapsed() >= kInputIntervalNs) {
        QCoreApplication::processEvents();
        m_inputClock.start();
    }
    return !m_quitRequested && !m_closePending;
}

void CCompareDlg::ShowEndStatus(const char* text) {
    m_statusText = text;
    ApplyStatus();
}

void CCompareDlg::ApplyStatus() {
    m_statusTimer.stop();
    QString shown = ui::DisplayText(m_statusText);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_status->setText(shown);
    m_statusClock.start();
}

void CCompareDlg::FillResultList() {
    resultlist::Fill(*m_resultList, m_changed, m_added, m_deleted);
}

std::optional<ResultEntry> CCompareDlg::SelectedResult() const {
    return resultlist::Selected(*m_resultList);
}

void CCompareDlg::OnReport() {
    // A report that cannot be written is said so, and nothing is handed to the desktop.
    if (!platform::EnsureStateDirectory() ||
        !platform::WriteFileAtomically(m_reportFile, FormatReport(*this))) {
        ShowError(
            tr("レポートを書き込めません: %1\n%2")
                .arg(ui::DisplayText(m_reportFile), QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    // Without a program for text files the desktop opens nothing: say where the report is.
    if (!ui::CurrentInteraction().OpenFile(m_reportFile)) {
        ShowError(tr("レポートを開けません: %1").arg(ui::DisplayText(m_reportFile)));
    }
}

void CCompareDlg::ShowError(const QString& text) {
    ui::ShowMessageBox(this, text, ui::MessageIcon::Error, ui::MessageButtons::Ok,
                       QStringLiteral("DirSift"));
}
