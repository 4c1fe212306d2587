/*
 * Puts a run's progress, the refusal of its start and its end into translated words for the user.
 * Each text is chosen by the engine's enum value and, where a path belongs to it, completed with
 * the path in its display form.
 */
#include "ui/main/RunTexts.h"

#include "ui/common/TextConversion.h"

#include <QCoreApplication>

using namespace engine;

namespace ui {

// Starting leaves the switch and gives an empty text, since no path is being searched yet.
QString ProgressText(const Progress& progress) {
    switch (progress.pass) {
    case RunPass::Starting:
        break;
    case RunPass::Scan:
        return QCoreApplication::translate("RunTexts", "Pass 1: ディレクトリ検索\n") + NameDisplayText(progress.path);
    case RunPass::NewAndChanged:
        return QCoreApplication::translate("RunTexts", "Pass 2: 新規・更新ファイル検索\n ") + NameDisplayText(progress.path);
    case RunPass::Deleted:
        return QCoreApplication::translate("RunTexts", "Pass 3: 削除ファイル検索\n ") + NameDisplayText(progress.path);
    case RunPass::Moved:
        return QCoreApplication::translate("RunTexts", "Pass 4: 移動ファイル検索\n ") + NameDisplayText(progress.path);
    }
    return QString();
}

namespace {

// NoDirectory leaves the switch for the general request at the end, which also answers a value the
// switch does not know.
QString PlainRefusalText(RootRefusal refusal) {
    switch (refusal) {
    case RootRefusal::NoDirectory:
        break;
    case RootRefusal::SameDirectories:
        return QCoreApplication::translate("RunTexts", "新旧ディレクトリが同じです");
    case RootRefusal::NoMergeDirectory:
        return QCoreApplication::translate("RunTexts", "マージディレクトリを指定してください");
    case RootRefusal::MergeInsideRoot:
        return QCoreApplication::translate(
            "RunTexts", "マージディレクトリが新旧ディレクトリと同じか、その中にあります");
    }
    return QCoreApplication::translate("RunTexts", "ディレクトリを指定してください");
}

} // namespace

QString RefusalText(RootRefusal refusal, const std::vector<std::string>& entries) {
    // An archive is looked for only under NoDirectory, and only in the first two entries, new and
    // old; the third, the merge entry, is not asked about. When both are unreadable, the new one
    // is named.
    for (size_t i = 0; refusal == RootRefusal::NoDirectory && i < entries.size() && i < 2; ++i) {
        if (const std::optional<std::string> reason = engine::UnreadableArchiveOf(entries[i])) {
            // Both values go into one arg call, so a "%2" inside the reason is not taken for a
            // place to fill.
            return QCoreApplication::translate("RunTexts", "アーカイブを読めません: %1\n%2")
                .arg(QString::fromStdString(*reason), NameDisplayText(entries[i]));
        }
    }
    return PlainRefusalText(refusal);
}

// An interrupted run ends as a completed one: it lists what it found before the quit.
QString EndText(RunOutcome outcome) {
    return outcome == RunOutcome::Stopped ? QCoreApplication::translate("RunTexts", "中止しました")
                                          : QCoreApplication::translate("RunTexts", "検索終了");
}

} // namespace ui
