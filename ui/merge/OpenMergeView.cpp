/*
 * Reads and merges three files on a separate thread, then shows the merge view or a message box
 * saying why there is none. OpenMergeView gives the work controller a Preparation as its job; the
 * thread fills m_merge and signals m_end, and the PreparedMerge reaches the callback that looks at
 * the opener before calling ShowMergeView.
 */
#include "ui/merge/OpenMergeView.h"

#include "engine/ArchiveMember.h"
#include "platform/EndCallback.h"
#include "platform/ReadFailure.h"
#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"
#include "ui/common/WorkController.h"
#include "ui/merge/CMergeViewDlg.h"
#include "ui/viewer/DiffDocument.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <thread>

using namespace merge3;

namespace mergeview {

QString UnmergedText(const PreparedMerge& merge) {
    if (merge.outOfMemory) {
        return QCoreApplication::translate("CMergeViewDlg", "メモリが足りないためマージできません");
    }
    const std::string& path = merge.paths.Of(merge.failure.file);
    if (merge.failure.kind == LoadFailure::Kind::Binary) {
        return QCoreApplication::translate("CMergeViewDlg",
                                           "バイナリファイルはマージできません: %1")
            .arg(ui::NameDisplayText(path));
    }
    // One arg call fills both places, so a "%2" within the file name is not replaced by the
    // reason.
    return QCoreApplication::translate("CMergeViewDlg", "ファイルを読めません: %1 (%2)")
        .arg(ui::NameDisplayText(path), viewer::ReadFailureText(platform::WhyNotRead(path)));
}

namespace {

// The three files read and merged on a thread of their own, as a job of the window's work.
class Preparation {
public:
    // The thread starts in this initializer and uses m_merge and m_end, so m_thread must stay the
    // last member. The lambda owns its copy of the paths, which read borrows.
    explicit Preparation(MergePaths paths)
        : m_thread([this, paths = std::move(paths)] {
              // The new and old files may be members of archive roots.
              const auto read = [&paths](merge3::FileRole role, std::string& bytes) {
                  return engine::ReadFileOrMember(paths.Of(role), bytes);
              };
              m_merge = PrepareMergeWith(paths, read);
              m_end.Ended();
          }) {}
    // Destroying a std::thread that is still joinable ends the program, so a job dropped without
    // Finish waits here.
    ~Preparation() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;

    void OnFinished(std::function<void()> callback) { m_end.Set(std::move(callback)); }
    PreparedMerge Finish() {
        m_thread.join();
        return std::move(m_merge);
    }

private:
    PreparedMerge m_merge;
    platform::EndCallback m_end;
    std::thread m_thread;
};

void ShowMergeView(QWidget* parent, PreparedMerge merge) {
    if (!merge.Ready()) {
        ui::ShowMessageBox(parent, UnmergedText(merge), ui::MessageIcon::Error);
        return;
    }
    CMergeViewDlg dlg(std::move(merge), parent);
    dlg.exec();
}

} // namespace

void OpenMergeView(QWidget* parent, ui::WorkController& work, const MergePaths& paths) {
    // Becomes null when the parent is destroyed. A call without a parent gives null too, so the
    // callback tells the two apart by alone.
    const QPointer<QWidget> opener(parent);
    const bool started =
        work.Start([&paths] { return std::make_unique<Preparation>(paths); }, nullptr,
                   [opener, alone = parent == nullptr](PreparedMerge merge) {
                       if (alone) {
                           ShowMergeView(nullptr, std::move(merge));
                           return;
                       }
                       if (!opener) {
                           return;
                       }
                       // Enabled even when hidden, so that an opener shown again later can be
                       // used.
                       opener->setEnabled(true);
                       // Closed meanwhile: nobody waits for the view.
                       if (opener->isVisible()) {
                           ShowMergeView(opener, std::move(merge));
                       }
                   });
    // A parent is disabled only for a job that started, because the job's callback is what enables
    // it again.
    if (started && parent != nullptr) {
        parent->setEnabled(false);
    }
}

} // namespace mergeview
