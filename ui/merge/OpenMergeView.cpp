#include "ui/merge/OpenMergeView.h"

#include "platform/ReadFailure.h"
#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"
#include "ui/merge/CMergeViewDlg.h"
#include "ui/viewer/DiffDocument.h"

#include <QCoreApplication>

namespace mergeview {

QString LoadFailureText(const merge3::MergePaths& paths, const merge3::LoadFailure& failure) {
    const std::string& path = paths.Of(failure.file);
    if (failure.kind == merge3::LoadFailure::Kind::Binary) {
        return QCoreApplication::translate("CMergeViewDlg",
                                           "バイナリファイルはマージできません: %1")
            .arg(ui::NameDisplayText(path));
    }
    return QCoreApplication::translate("CMergeViewDlg", "ファイルを読めません: %1 (%2)")
        .arg(ui::NameDisplayText(path), viewer::ReadFailureText(platform::WhyNotRead(path)));
}

void OpenMergeView(QWidget* parent, const merge3::MergePaths& paths) {
    auto files = std::make_unique<merge3::MergeFiles>();
    const merge3::LoadFailure failure = merge3::LoadMergeFiles(paths, *files);
    if (failure.kind != merge3::LoadFailure::Kind::None) {
        ui::ShowMessageBox(parent, LoadFailureText(paths, failure), ui::MessageIcon::Error);
        return;
    }
    CMergeViewDlg dlg(paths, std::move(files), parent);
    dlg.exec();
}

} // namespace mergeview
