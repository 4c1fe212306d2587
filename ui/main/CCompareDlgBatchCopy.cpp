// The result command that copies several files into the merge folder: the selected
// files, and the files listed below the folders selected in the tree.
#include "ui/main/CCompareDlg.h"

#include "engine/MergeCopyFrom.h"
#include "platform/BatchMergeCopy.h"
#include "platform/FileInfo.h"
#include "platform/SettingsDir.h"
#include "ui/common/HistoryCombo.h"
#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"
#include "ui/main/ResultPane.h"
#include "ui/properties/MergeMessages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>

using namespace engine;

namespace {

// Why a file of the batch was not copied, on one line.
QString FailureText(const platform::BatchFileResult& file, const std::string& target) {
    if (file.result.outcome == platform::MergeOutcome::Declined) {
        return QCoreApplication::translate(
            "CCompareDlg", "ゴミ箱に移せないため、マージファイルは元のままです");
    }
    const std::optional<properties::MergeMessage> message =
        properties::MergeResultMessage(file.result, target);
    return message ? message->text.simplified() : QString();
}

} // namespace

std::vector<platform::BatchFile> CCompareDlg::FilesToCopy() const {
    std::vector<platform::BatchFile> files;
    for (const ResultEntry& entry : m_resultPane->SelectedEntries()) {
        // A deleted file has no new file to copy.
        if (entry.kind != ResultKind::Deleted) {
            files.push_back({m_result.Root(Side::New) + entry.relPath, entry.relPath});
        }
    }
    return files;
}

bool CCompareDlg::CanCopySelection() {
    return !m_work.IsRunning() && TakeOverMerge() && m_useMerge &&
           !ui::WithoutLeadingBlanks(m_mergeDir).empty() && !FilesToCopy().empty();
}

void CCompareDlg::OnCopySelectionToMerge() {
    if (!CanCopySelection()) {
        return;
    }
    std::vector<platform::BatchFile> files = FilesToCopy();
    const std::string mergeRoot = ui::WithoutLeadingBlanks(m_mergeDir);
    qint64 bytes = 0;
    for (const platform::BatchFile& file : files) {
        if (const std::optional<platform::FileInfo> info = platform::GetFileInfo(file.source)) {
            bytes += info->size;
        }
    }
    const QString question =
        tr("%1 個のファイル (%2) をマージディレクトリへコピーしますか\n%3")
            .arg(QLocale(QLocale::English).toString(qulonglong(files.size())),
                 QLocale(QLocale::English).formattedDataSize(bytes), ui::DisplayText(mergeRoot));
    if (ui::ShowMessageBox(this, question, ui::MessageIcon::Question, ui::MessageButtons::YesNo,
                           tr("コピー")) != ui::MessageAnswer::Yes) {
        return;
    }
    const size_t total = files.size();
    // Window-modal: the main window takes no input meanwhile, yet no loop runs in here.
    auto* progress = new QProgressDialog(tr("マージディレクトリへコピーしています…"), tr("中止"), 0,
                                         static_cast<int>(total), this);
    progress->setObjectName(QStringLiteral("batchCopyProgress"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMinimumDuration(0);
    connect(progress, &QProgressDialog::canceled, &m_work, &ui::WorkController::Stop);
    m_work.Start([this, &files, &mergeRoot] { return StartBatchCopy(std::move(files), mergeRoot); },
                 [progress](platform::BatchMergeCopy& batch) {
                     progress->setValue(static_cast<int>(batch.Done()));
                 },
                 [this, progress, total](std::vector<platform::BatchFileResult> results) {
                     delete progress;
                     OnBatchCopyEnded(total, results);
                 });
    progress->open();
    PromoteHistory(*m_mergeCombo, platform::kMergeHistorySection, mergeRoot);
}

std::unique_ptr<platform::BatchMergeCopy>
CCompareDlg::StartBatchCopy(std::vector<platform::BatchFile> files, const std::string& mergeRoot) {
    // Members of an archive root are copied out of the archive.
    return std::make_unique<platform::BatchMergeCopy>(std::move(files), mergeRoot,
                                                      BatchCopyCalls(), engine::BatchCopyFrom());
}

// What was copied, whether a stop left files untried, and each file that failed and why.
void CCompareDlg::OnBatchCopyEnded(size_t total,
                                   const std::vector<platform::BatchFileResult>& results) {
    // A close waited for the file being copied; nobody is there to read a summary.
    if (CloseIfPending()) {
        return;
    }
    const std::string mergeRoot = ui::WithoutLeadingBlanks(m_mergeDir);
    QStringList failures;
    size_t copied = 0;
    for (const platform::BatchFileResult& file : results) {
        if (file.result.outcome == platform::MergeOutcome::Copied) {
            ++copied;
        } else {
            failures << ui::NameDisplayText(file.relPath) + QStringLiteral(": ") +
                            FailureText(file, mergeRoot + file.relPath);
        }
    }
    QString text = tr("%1 個のファイルをコピーしました").arg(copied);
    if (results.size() < total) {
        text += QLatin1Char('\n') + tr("中止しました: %1 個はコピーしていません").arg(total - results.size());
    }
    if (!failures.isEmpty()) {
        text += QLatin1Char('\n') + tr("コピーできなかったファイル (%1 個):").arg(failures.size()) +
                QLatin1Char('\n') + failures.join(QLatin1Char('\n'));
    }
    ui::ShowMessageBox(this, text,
                       failures.isEmpty() ? ui::MessageIcon::Information : ui::MessageIcon::Warning,
                       ui::MessageButtons::Ok, tr("コピー"));
}
