#include "ui/merge/OpenMergeView.h"

#include "platform/ReadFailure.h"
#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"
#include "ui/merge/CMergeViewDlg.h"
#include "ui/viewer/DiffDocument.h"

#include <QCoreApplication>
#include <QEventLoop>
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
    return QCoreApplication::translate("CMergeViewDlg", "ファイルを読めません: %1 (%2)")
        .arg(ui::NameDisplayText(path), viewer::ReadFailureText(platform::WhyNotRead(path)));
}

void OpenMergeView(QWidget* parent, const MergePaths& paths) {
    PreparedMerge merge;
    {
        QEventLoop loop;
        if (parent != nullptr) {
            parent->setEnabled(false);
        }
        std::jthread preparing([&] {
            merge = PrepareMerge(paths);
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        // The merge's end quits the loop; whatever else ends it first (the program's
        // exit), the thread's end is waited for before the block is left.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (parent != nullptr) {
            parent->setEnabled(true);
        }
    }
    if (!merge.Ready()) {
        ui::ShowMessageBox(parent, UnmergedText(merge), ui::MessageIcon::Error);
        return;
    }
    CMergeViewDlg dlg(std::move(merge), parent);
    dlg.exec();
}

} // namespace mergeview
