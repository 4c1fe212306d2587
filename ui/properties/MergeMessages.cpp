/*
 * Turns the result of a copy into the merge tree into the message the dialog shows, and words the
 * question asked when the old file cannot go to the trash. MergeResultMessage picks the text by
 * outcome; most failures go through CopyFailed, with Reason and KindName supplying the details.
 * The last value of each message says whether the dialog stays open after it.
 */
#include "ui/properties/MergeMessages.h"

#include "ui/common/TextConversion.h"
#include <QCoreApplication>

#include <cstring>

namespace properties {

namespace {

using platform::EntryKind;
using platform::MergeOutcome;

QString Reason(int error) {
    // The text comes from the C library in the locale's encoding, hence the conversion. It is
    // copied into the QString, so a later strerror call cannot change it.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString KindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::Directory:
        return QCoreApplication::translate("MergeMessages", "ディレクトリ");
    case EntryKind::Fifo:
        return QCoreApplication::translate("MergeMessages", "名前付きパイプ (FIFO)");
    case EntryKind::Socket:
        return QCoreApplication::translate("MergeMessages", "ソケット");
    case EntryKind::CharacterDevice:
        return QCoreApplication::translate("MergeMessages", "キャラクタデバイス");
    case EntryKind::BlockDevice:
        return QCoreApplication::translate("MergeMessages", "ブロックデバイス");
    // Kinds without a name of their own are called simply a file.
    default:
        return QCoreApplication::translate("MergeMessages", "ファイル");
    }
}

// The false at the end lets the dialog close after the message.
MergeMessage CopyFailed(const QString& why) {
    // The reason follows the message, so a full disk is not taken for a wrong path.
    return {QCoreApplication::translate("MergeMessages", "コピーに失敗しました\n") + why,
            QCoreApplication::translate("MergeMessages", "コピー"), ui::MessageIcon::Error, false};
}

} // namespace

// target is used only for TargetNotAFile; the other texts that name a path take it from
// result.path. No value means there is nothing to tell.
std::optional<MergeMessage> MergeResultMessage(const platform::MergeResult& result,
                                               const std::string& target) {
    switch (result.outcome) {
    case MergeOutcome::Copied:
        // A copy that lost its permissions or modification time still counts as a success, and
        // only the text differs. The empty caption is replaced by the application's name in the
        // dialog's ShowResult.
        return MergeMessage{result.attributesKept
                                ? QCoreApplication::translate("MergeMessages", "コピーしました\n")
                                : QCoreApplication::translate(
                                      "MergeMessages", "コピーしました\n(このファイルシステムはアク"
                                                       "セス権または更新日時を保持できません)"),
                            QString(), ui::MessageIcon::None, false};
    case MergeOutcome::Declined:
        // The user has just answered no to the question, so no message follows.
        return std::nullopt;
    case MergeOutcome::Trashed:
        return MergeMessage{QCoreApplication::translate("MergeMessages", "ゴミ箱に移しました\n"),
                            QString(), ui::MessageIcon::None, false};
    case MergeOutcome::TargetChanged:
        return CopyFailed(QCoreApplication::translate(
            "MergeMessages", "マージファイルが比較の後で変更されました。マージファイルは元の"
                             "ままです"));
    // Stays open, unlike the failures that go through CopyFailed.
    case MergeOutcome::NotADirectory:
        return MergeMessage{
            QCoreApplication::translate("MergeMessages", "ディレクトリが掘れません\n") +
                ui::NameDisplayText(result.path) +
                QCoreApplication::translate("MergeMessages", " はディレクトリではありません"),
            QCoreApplication::translate("MergeMessages", "ディレクトリ作成"),
            ui::MessageIcon::Error, true};
    case MergeOutcome::LevelUnavailable:
        return CopyFailed(ui::NameDisplayText(result.path) + QStringLiteral(": ") +
                          Reason(result.error));
    case MergeOutcome::TargetNotAFile:
        // For a FIFO at "/m/a.c" the reason reads "/m/a.c は名前付きパイプ (FIFO)です".
        return CopyFailed(
            ui::NameDisplayText(target) + QCoreApplication::translate("MergeMessages", " は") +
            KindName(result.kind) + QCoreApplication::translate("MergeMessages", "です"));
    case MergeOutcome::SourceChanged:
        return CopyFailed(QCoreApplication::translate(
            "MergeMessages", "新ファイルがコピー中に変更されました。マージファイルは元の"
                             "ままです"));
    case MergeOutcome::DirectoryMoved:
        return CopyFailed(QCoreApplication::translate(
            "MergeMessages", "コピー中にマージディレクトリが移動されました。マージファ"
                             "イルは元のままです"));
    // Another copy is writing there, so this is a warning and the dialog stays open for a second
    // try.
    case MergeOutcome::TargetBusy:
        return MergeMessage{ui::NameDisplayText(result.path) +
                                QCoreApplication::translate(
                                    "MergeMessages", "\nには別のコピーが書き込み中です。そのコピー"
                                                     "が終わってからもう一度コピーしてください"),
                            QCoreApplication::translate("MergeMessages", "コピー"),
                            ui::MessageIcon::Warning, true};
    case MergeOutcome::InsideArchive:
        return CopyFailed(QCoreApplication::translate(
                              "MergeMessages", "アーカイブの中のファイルはマージディレクトリへ"
                                               "コピーできません。アーカイブには書き込みません: ") +
                          ui::NameDisplayText(result.path));
    case MergeOutcome::SourceUnreadable:
    case MergeOutcome::Failed:
        // Both leave the switch for the return below, where the error number alone gives the
        // reason. An outcome without a case would end there too.
        break;
    }
    return CopyFailed(Reason(result.error));
}

// reason is an error number, worded like the ones in the failure messages.
QString ReplaceWithoutBackupQuestion(int reason) {
    return QCoreApplication::translate(
               "MergeMessages",
               "ゴミ箱に移せません (%1)。バックアップなしで上書きしてもよろしいですか")
        .arg(Reason(reason));
}

} // namespace properties
