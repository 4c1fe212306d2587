// "すべてマージ…": the last run's release brought into the merge tree in one step.
#include "ui/main/CCompareDlg.h"

#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Interaction.h"
#include "ui/main/MergeAllTexts.h"
#include "ui/main/RunTexts.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>

using namespace engine;
using namespace treemerge;

namespace {

// As the run's status line: about the frame rate of a display.
constexpr int kStatusIntervalMs = 25;

} // namespace

void CCompareDlg::OnMergeAll() {
    if (m_inStart || !m_result.HasMerge()) {
        return;
    }
    m_inStart = true;
    LockForRun(true);
    // Counted first, by a pass that writes nothing, so that the question names them.
    const TreeMergeResult counted = FollowTreeMerge(true);
    const ActionCounts counts = counted.Counts();
    const bool toDo = counts.copied + counts.merged + counts.trashed > 0;
    const bool asked = !counted.stopped && !m_closePending && toDo && AskMergeAll(counts);
    std::optional<TreeMergeResult> merged;
    if (asked && !m_closePending) {
        merged = FollowTreeMerge(false);
    }
    LockForRun(false);
    EnableResultCommands();
    m_inStart = false;
    if (m_closePending) {
        m_closePending = false;
        done(m_pendingResult);
        return;
    }
    if (counted.stopped) {
        m_status->setText(ui::EndText(RunOutcome::Stopped));
        return;
    }
    if (!toDo) {
        m_status->setText(ui::EndText(RunOutcome::Completed));
        ui::ShowMessageBox(this, ui::MergeAllSummary(counted), ui::MessageIcon::Information);
        return;
    }
    if (!merged) {
        m_status->setText(ui::EndText(RunOutcome::Completed));
        return;
    }
    m_status->setText(merged->stopped ? ui::EndText(RunOutcome::Stopped)
                                      : ui::WordsText(CountsText(merged->Counts())));
    ui::ShowMessageBox(this, ui::MergeAllSummary(*merged),
                       merged->Counts().AllMerged() && !merged->stopped
                           ? ui::MessageIcon::Information
                           : ui::MessageIcon::Warning);
    // The list shows what the merge tree holds now.
    OnStart();
}

bool CCompareDlg::AskMergeAll(const ActionCounts& counts) {
    // Nothing is lost on Yes (the files replaced go to the trash), yet it writes a whole
    // tree: Return alone does not start it.
    return ui::ShowMessageBox(this, ui::MergeAllQuestion(counts, m_result.Root(Side::Merge)),
                              ui::MessageIcon::Question, ui::MessageButtons::YesNo,
                              tr("すべてマージ"), ui::MessageAnswer::No) == ui::MessageAnswer::Yes;
}

std::unique_ptr<BackgroundTreeMerge> CCompareDlg::StartTreeMerge(const RunResult& run,
                                                                 bool dryRun) {
    return std::make_unique<BackgroundTreeMerge>(run, dryRun);
}

// The window serves its input while the merge goes on on its own thread, as during a run.
TreeMergeResult CCompareDlg::FollowTreeMerge(bool dryRun) {
    const std::unique_ptr<BackgroundTreeMerge> merge = StartTreeMerge(m_result, dryRun);
    m_followedMerge = merge.get();
    auto showLatest = [this, &merge, dryRun] {
        if (std::optional<TreeMergeProgress> progress = merge->TakeProgress()) {
            m_status->setText(ui::MergeAllProgressText(*progress, dryRun));
        }
    };
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, showLatest);
    poll.start(kStatusIntervalMs);
    QEventLoop loop;
    merge->OnFinished(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    loop.exec();
    m_followedMerge = nullptr;
    return merge->Finish();
}
