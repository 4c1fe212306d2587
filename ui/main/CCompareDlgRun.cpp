// Run control: Start and Stop, the status line, the result list and the report.
#include "ui/main/CCompareDlg.h"

#include "engine/DirInput.h"
#include "engine/Report.h"
#include "platform/SettingsDir.h"
#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/HistoryCombo.h"
#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"
#include "ui/main/ResultPane.h"
#include "ui/main/RunTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPointer>

using namespace engine;

namespace {

// The order in which Start locks the inputs and the end of a run unlocks them.
constexpr int kLockedDuringRun[] = {res::IDC_START,    res::IDC_BROWSE_NEW, res::IDC_BROWSE_OLD,
                                    res::IDC_SETTINGS, res::IDC_NEW_DIR,    res::IDC_OLD_DIR};

} // namespace

void CCompareDlg::OnStart() {
    // One piece of work at a time: Start is locked meanwhile, and the keys that press it too.
    if (m_work.IsRunning()) {
        return;
    }
    // A text too long for a path is refused with the validation message, never run on
    // the entries of an earlier take-over.
    if (!UpdateData(true)) {
        return;
    }
    RunRequest request;
    request.patterns = m_patterns;
    request.jobs = m_jobs;
    request.ignoreLineEnds = m_ignoreLineEnds;
    request.lineOptions = m_lineOptions;
    request.findMoves = m_findMoves;
    request.compareInsideArchives = m_compareArchives;
    std::vector<std::string> entries{m_newEntry, m_oldEntry};
    // A merge folder not made yet is a merge tree without files: the copy makes it.
    if (m_useMerge && !ui::WithoutLeadingBlanks(m_mergeDir).empty()) {
        entries.push_back(m_mergeDir);
    }
    const std::optional<RootRefusal> refusal =
        PrepareRoots(entries, request, MissingMerge::Empty);
    m_newRoot = request.Root(Side::New);
    m_oldRoot = request.Root(Side::Old);
    if (refusal) {
        ShowError(ui::RefusalText(*refusal, entries));
        return;
    }
    PromoteRoots();
    LockForRun(true);
    m_resultPane->Clear();
    ShowPlainTitle();
    m_status->setText(ui::ProgressText(Progress{}));
    // The window serves its input as always while the run goes on on its own thread; the
    // status line takes the run's latest progress at the pace of the display.
    m_work.Start([this, &request] { return RunFor(std::move(request)); },
                 [this](BackgroundRun& run) {
                     if (std::optional<Progress> progress = run.TakeProgress()) {
                         m_status->setText(ui::ProgressText(*progress));
                     }
                 },
                 [this](RunResult result) { OnRunEnded(std::move(result)); });
}

void CCompareDlg::OnRunEnded(RunResult result) {
    m_result = std::move(result);
    m_lastOutcome = m_result.outcome;
    LockForRun(false);
    // The end's text, the controls and the list come up in one paint.
    m_status->setText(ui::EndText(m_result.outcome));
    if (m_result.outcome != RunOutcome::Stopped) {
        EnableResultCommands();
        FillResultList();
        ShowRootsInTitle();
    }
    CloseIfPending();
    emit comparisonEnded();
}

bool CCompareDlg::CloseIfPending() {
    if (!m_closePending) {
        return false;
    }
    m_closePending = false;
    done(m_pendingResult);
    return true;
}

void CCompareDlg::EnableResultCommands() {
    ui::FindControl(*this, res::IDC_REPORT)->setEnabled(true);
    ui::FindControl(*this, res::IDC_HIDE_TAKEN)->setEnabled(m_result.HasMerge());
    ui::FindControl(*this, res::IDC_MERGE_ALL)->setEnabled(m_result.HasMerge());
    m_resultPane->SetEnabled(true);
}

void CCompareDlg::LockForRun(bool running) {
    ui::FindControl(*this, res::IDC_STOP)->setEnabled(running);
    for (int id : kLockedDuringRun) {
        ui::FindControl(*this, id)->setEnabled(!running);
    }
    if (running) {
        ui::FindControl(*this, res::IDC_REPORT)->setEnabled(false);
        ui::FindControl(*this, res::IDC_HIDE_TAKEN)->setEnabled(false);
        ui::FindControl(*this, res::IDC_MERGE_ALL)->setEnabled(false);
        m_resultPane->SetEnabled(false);
    }
}

void CCompareDlg::OnStop() {
    m_work.Stop();
}

std::unique_ptr<BackgroundRun> CCompareDlg::StartRun(RunRequest request) {
    return std::make_unique<BackgroundRun>(std::move(request));
}

// The command line's run, started before the window, when it is the run this Start
// makes; else a new one (the early run is ended).
std::unique_ptr<BackgroundRun> CCompareDlg::RunFor(RunRequest request) {
    std::unique_ptr<BackgroundRun> early = std::move(m_earlyRun);
    if (early && early->Request() == request) {
        return early;
    }
    early.reset();
    return StartRun(std::move(request));
}

void CCompareDlg::FillResultList() {
    m_resultPane->HideTaken(ui::control<QCheckBox>(*this, res::IDC_HIDE_TAKEN)->isChecked());
    m_resultPane->Fill(m_result);
}

void CCompareDlg::OnHideTaken() {
    m_resultPane->HideTaken(ui::control<QCheckBox>(*this, res::IDC_HIDE_TAKEN)->isChecked());
}

std::optional<ResultEntry> CCompareDlg::SelectedResult() const {
    return m_resultPane->SelectedEntry();
}

void CCompareDlg::OnReport() {
    // A report that cannot be written is said so, and nothing is handed to the desktop.
    if (const std::error_code error =
            platform::WriteReportFile(m_reportFile, FormatReport(m_result))) {
        ShowError(tr("レポートを書き込めません: %1\n%2")
                      .arg(ui::DisplayText(m_reportFile), QString::fromLocal8Bit(error.message())));
        return;
    }
    // Without a program for text files the desktop opens nothing: say where the report is,
    // also when the opener finds out later.
    const QPointer<CCompareDlg> window(this);
    const std::string path = m_reportFile;
    ui::CurrentInteraction().OpenFile(path, [window, path](const QString& reason) {
        if (window) {
            window->ShowError(
                tr("レポートを開けません: %1\n%2").arg(ui::DisplayText(path), reason));
        }
    });
}

void CCompareDlg::ShowError(const QString& text) {
    ui::ShowMessageBox(this, text, ui::MessageIcon::Error, ui::MessageButtons::Ok,
                       QStringLiteral("DirSift"));
}
