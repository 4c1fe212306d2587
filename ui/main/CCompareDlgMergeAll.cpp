// "すべてマージ…": the last run's release brought into the merge tree in one step.
#include "ui/main/CCompareDlg.h"

#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Interaction.h"
#include "ui/main/MergeAllTexts.h"
#include "ui/main/RunTexts.h"

#include <QLabel>

using namespace engine;
using namespace treemerge;

void CCompareDlg::OnMergeAll() {
    if (m_work.IsRunning() || !m_result.HasMerge()) {
        return;
    }
    LockForRun(true);
    // Counted first, by a pass that writes nothing, so that the question names them.
    FollowTreeMerge(true, [this](TreeMergeResult counted) { OnMergeCounted(counted); });
}

void CCompareDlg::OnMergeCounted(const TreeMergeResult& counted) {
    const ActionCounts counts = counted.Counts();
    const bool toDo = counts.copied + counts.merged + counts.trashed > 0;
    if (!counted.stopped && !m_closePending && toDo && AskMergeAll(counts)) {
        FollowTreeMerge(false, [this](TreeMergeResult merged) { OnMergeAllEnded(merged); });
        return;
    }
    LockForRun(false);
    EnableResultCommands();
    if (CloseIfPending()) {
        return;
    }
    m_status->setText(ui::EndText(counted.stopped ? RunOutcome::Stopped : RunOutcome::Completed));
    if (!counted.stopped && !toDo) {
        ui::ShowMessageBox(this, ui::MergeAllSummary(counted), ui::MessageIcon::Information);
    }
}

void CCompareDlg::OnMergeAllEnded(const TreeMergeResult& merged) {
    LockForRun(false);
    EnableResultCommands();
    if (CloseIfPending()) {
        return;
    }
    m_status->setText(merged.stopped ? ui::EndText(RunOutcome::Stopped)
                                     : ui::WordsText(CountsText(merged.Counts())));
    ui::ShowMessageBox(this, ui::MergeAllSummary(merged),
                       merged.Counts().AllMerged() && !merged.stopped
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
void CCompareDlg::FollowTreeMerge(bool dryRun, std::function<void(TreeMergeResult)> ended) {
    m_work.Start([this, dryRun] { return StartTreeMerge(m_result, dryRun); },
                 [this, dryRun](BackgroundTreeMerge& merge) {
                     if (std::optional<TreeMergeProgress> progress = merge.TakeProgress()) {
                         m_status->setText(ui::MergeAllProgressText(*progress, dryRun));
                     }
                 },
                 std::move(ended));
}
