/*
 * Turns the outcome of a tree merge into words: translatable Japanese texts with their arguments
 * for people, and fixed English words for the machine formats. A text is returned untranslated,
 * its %1, %2 still in place and the values beside it, so that the caller translates first and
 * fills in after. An entry's reason is chosen by its action first; only a failed one looks at its
 * write result, and only a left one at its left reason. Nothing here keeps state.
 */
#include "treemerge/TreeMergeWords.h"

#include <cerrno>
#include <cstring>

using platform::MergeOutcome;

namespace treemerge {

namespace {

// Copied into a string at once, since a later strerror call may overwrite the text it returned.
std::string Reason(int error) {
    return std::strerror(error);
}

Words InsideArchive() {
    return {QT_TRANSLATE_NOOP("TreeMerge", "アーカイブの中のファイルです。アーカイブには書き込まないため、そのままにしました"), {}};
}

Words FailureWords(const platform::MergeResult& failure) {
    switch (failure.outcome) {
    case MergeOutcome::Declined:
        return {QT_TRANSLATE_NOOP("TreeMerge", "ゴミ箱に移せないため、マージファイルは元のままです (%1)"),
                {Reason(failure.error)}};
    case MergeOutcome::SourceChanged:
        return {QT_TRANSLATE_NOOP("TreeMerge", "読む間にファイルが変更されました。マージファイルは元のままです"), {}};
    case MergeOutcome::TargetChanged:
        return {QT_TRANSLATE_NOOP("TreeMerge", "比較の後でマージファイルが変更されました。マージファイルは元のままです"), {}};
    case MergeOutcome::DirectoryMoved:
        return {QT_TRANSLATE_NOOP("TreeMerge", "書き込む間にマージディレクトリが移動されました。マージファイルは元のままです"), {}};
    case MergeOutcome::TargetBusy:
        return {QT_TRANSLATE_NOOP("TreeMerge", "別のコピーがこのディレクトリに書き込み中です。マージファイルは元のままです"), {}};
    case MergeOutcome::NotADirectory:
        // ELOOP tells a level that is a symbolic link, which this merge does not follow
        // (Expecting), from one that is no directory at all.
        if (failure.error == ELOOP) {
            return {QT_TRANSLATE_NOOP("TreeMerge", "途中の階層がシンボリックリンクです。まとめてのマージはリンクをたどりません"), {}};
        }
        return {QT_TRANSLATE_NOOP("TreeMerge", "途中の階層がディレクトリではありません"), {}};
    case MergeOutcome::TargetNotAFile:
        return {QT_TRANSLATE_NOOP("TreeMerge", "マージファイルの場所にファイルでないものがあります"), {}};
    case MergeOutcome::SourceUnreadable:
        return {QT_TRANSLATE_NOOP("TreeMerge", "新ファイルを読めません: %1"), {Reason(failure.error)}};
    case MergeOutcome::InsideArchive:
        return InsideArchive();
    // These have no text of their own and take the general one below with the errno. Take() never
    // stores Copied or Trashed as a failure.
    case MergeOutcome::LevelUnavailable:
    case MergeOutcome::Failed:
    case MergeOutcome::Copied:
    case MergeOutcome::Trashed:
        break;
    }
    return {QT_TRANSLATE_NOOP("TreeMerge", "書き込めません。マージファイルは元のままです (%1)"),
            {Reason(failure.error)}};
}

} // namespace

std::optional<Words> EntryReason(const EntryResult& entry) {
    switch (entry.action) {
    case EntryAction::Conflict:
        return Words{QT_TRANSLATE_NOOP("TreeMerge", "衝突が %1 個あります。そのままにしました"),
                     {std::to_string(entry.conflicts)}};
    case EntryAction::Failed:
        return FailureWords(entry.failure);
    case EntryAction::Left:
        break;
    default:
        return std::nullopt;
    }
    switch (entry.left) {
    case LeftReason::Binary:
        return Words{QT_TRANSLATE_NOOP("TreeMerge", "バイナリファイルはマージできません。そのままにしました"), {}};
    case LeftReason::EditedDeleted:
        return Words{QT_TRANSLATE_NOOP("TreeMerge", "新では削除されましたが、マージファイルに変更があります。そのままにしました"), {}};
    case LeftReason::InsideArchive:
        return InsideArchive();
    case LeftReason::Moved:
        return Words{QT_TRANSLATE_NOOP("TreeMerge", "新では移動されたファイルです。マージファイルは元の場所のままにしました"), {}};
    case LeftReason::Unreadable:
    case LeftReason::None:
        break;
    }
    // The errno comes from the run, or is ENOMEM when MergeBoth ran out of memory; a file that
    // failed to load for the merge may have none, and gets the text without a cause.
    if (entry.error != 0) {
        return Words{QT_TRANSLATE_NOOP("TreeMerge", "読めません (%1)。そのままにしました"),
                     {Reason(entry.error)}};
    }
    return Words{QT_TRANSLATE_NOOP("TreeMerge", "読めないファイルがあります。そのままにしました"), {}};
}

Words CountsText(const ActionCounts& counts) {
    // The arguments follow the order of the placeholders: the fourth, alreadyNew, fills %4.
    return {QT_TRANSLATE_NOOP("TreeMerge", "コピー %1、マージ %2、ゴミ箱へ %3、新と同じ %4、衝突 %5、そのまま %6、失敗 %7"),
            {std::to_string(counts.copied), std::to_string(counts.merged),
             std::to_string(counts.trashed), std::to_string(counts.alreadyNew),
             std::to_string(counts.conflicts), std::to_string(counts.left),
             std::to_string(counts.failed)}};
}

const char* ActionWord(EntryAction action) {
    // Indexed by the enumerator's value, so the order must be that of EntryAction: AlreadyNew is 3
    // and gives "taken".
    static constexpr const char* kWords[] = {"copied",   "merged", "trashed", "taken",
                                             "conflict", "left",   "failed"};
    return kWords[static_cast<size_t>(action)];
}

const char* LeftWord(LeftReason reason) {
    // In the order of LeftReason, where None is 0 and gives the empty word.
    static constexpr const char* kWords[] = {"",      "unreadable", "binary",
                                             "edited-deleted", "moved", "inside-archive"};
    return kWords[static_cast<size_t>(reason)];
}

} // namespace treemerge
