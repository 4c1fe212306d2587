/*
 * Turns the figures and outcomes of a tree merge into the translated strings shown for its
 * progress, its question and its end. WordsText renders a source text with its arguments; the
 * question and the summary use it for the counts, and the summary again for each reason. Nothing
 * is kept between calls.
 */
#include "ui/main/MergeAllTexts.h"

#include "ui/common/TextConversion.h"

#include <QCoreApplication>

#include <cstring>

namespace ui {

namespace {

// More would only make a box taller than the screen; the rest is counted.
constexpr size_t kListedReasons = 20;

} // namespace

QString WordsText(const treemerge::Words& words) {
    QString text = QCoreApplication::translate(treemerge::kWordsContext, words.source);
    for (const std::string& argument : words.arguments) {
        // Each pass fills the lowest-numbered marker left, so the arguments must come in marker
        // order.
        text = text.arg(QString::fromLocal8Bit(argument));
    }
    return text;
}

QString MergeAllProgressText(const treemerge::TreeMergeProgress& progress, bool dryRun) {
    const QString title = dryRun ? QCoreApplication::translate("MergeAll", "マージの確認 %1/%2\n ")
                                 : QCoreApplication::translate("MergeAll", "すべてマージ %1/%2\n ");
    // The name is appended after the numbers are filled in, so a "%1" in a file name stays as it
    // is.
    return title.arg(progress.done).arg(progress.total) + NameDisplayText(progress.relPath);
}

QString MergeAllQuestion(const treemerge::ActionCounts& counts, const std::string& mergeRoot) {
    // Both values go into one arg() call, so a marker-like "%2" inside the first is not replaced
    // by the second.
    return QCoreApplication::translate(
               "MergeAll", "%1\n\nマージディレクトリ %2 に書き込みます。置き換えるファイルと"
                           "削除するファイルはゴミ箱に移します。すべてマージしてもよろしいですか")
        .arg(WordsText(treemerge::CountsText(counts)), NameDisplayText(mergeRoot));
}

QString MergeAllSummary(const treemerge::TreeMergeResult& result) {
    QString text = result.stopped
                       ? QCoreApplication::translate("MergeAll", "途中で中止しました。")
                       : QCoreApplication::translate("MergeAll", "すべてマージしました。");
    text += QStringLiteral("\n") + WordsText(treemerge::CountsText(result.Counts()));
    if (result.flushError != 0) {
        text += QStringLiteral("\n") +
                QCoreApplication::translate("MergeAll", "書き込んだファイルをディスクに書き出せません: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(result.flushError)));
    }
    size_t listed = 0, unlisted = 0;
    for (const treemerge::EntryResult& entry : result.entries) {
        // Entries without a reason are neither listed nor counted. With 23 reasons, 20 get a line
        // and unlisted ends at 3.
        if (const auto reason = treemerge::EntryReason(entry)) {
            if (listed++ < kListedReasons) {
                text += QStringLiteral("\n") + NameDisplayText(entry.relPath) +
                        QStringLiteral(": ") + WordsText(*reason);
            } else {
                ++unlisted;
            }
        }
    }
    if (unlisted > 0) {
        text += QStringLiteral("\n") +
                QCoreApplication::translate("MergeAll", "ほか %1 件").arg(unlisted);
    }
    return text;
}

} // namespace ui
