#include "ui/properties/MergeMessages.h"

#include "ui/common/TextConversion.h"

#include <cstring>

namespace properties {

namespace {

using platform::EntryKind;
using platform::MergeOutcome;

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString KindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::Directory:
        return QStringLiteral("ディレクトリ");
    case EntryKind::Fifo:
        return QStringLiteral("名前付きパイプ (FIFO)");
    case EntryKind::Socket:
        return QStringLiteral("ソケット");
    case EntryKind::CharacterDevice:
        return QStringLiteral("キャラクタデバイス");
    case EntryKind::BlockDevice:
        return QStringLiteral("ブロックデバイス");
    default:
        return QStringLiteral("ファイル");
    }
}

MergeMessage CopyFailed(const QString& why) {
    // The reason follows the message, so a full disk is not taken for a wrong path.
    return {QStringLiteral("コピーに失敗しました\n") + why, QStringLiteral("コピー"),
            ui::MessageIcon::Error, false};
}

} // namespace

std::optional<MergeMessage> MergeResultMessage(const platform::MergeResult& result,
                                               const std::string& target) {
    switch (result.outcome) {
    case MergeOutcome::Copied:
        return MergeMessage{result.attributesKept
                                ? QStringLiteral("コピーしました\n")
                                : QStringLiteral("コピーしました\n(このファイルシステムはアク"
                                                 "セス権または更新日時を保持できません)"),
                            QString(), ui::MessageIcon::None, false};
    case MergeOutcome::Declined:
        return std::nullopt;
    case MergeOutcome::NotADirectory:
        return MergeMessage{QStringLiteral("ディレクトリが掘れません\n") +
                                ui::NameDisplayText(result.path) +
                                QStringLiteral(" はディレクトリではありません"),
                            QStringLiteral("ディレクトリ作成"), ui::MessageIcon::Error, true};
    case MergeOutcome::LevelUnavailable:
        return CopyFailed(ui::NameDisplayText(result.path) + QStringLiteral(": ") +
                          Reason(result.error));
    case MergeOutcome::TargetNotAFile:
        return CopyFailed(ui::NameDisplayText(target) + QStringLiteral(" は") +
                          KindName(result.kind) + QStringLiteral("です"));
    case MergeOutcome::SourceChanged:
        return CopyFailed(
            QStringLiteral("新ファイルがコピー中に変更されました。マージファイルは元の"
                           "ままです"));
    case MergeOutcome::DirectoryMoved:
        return CopyFailed(QStringLiteral("コピー中にマージディレクトリが移動されました。マージファ"
                                         "イルは元のままです"));
    case MergeOutcome::SourceUnreadable:
    case MergeOutcome::Failed:
        break;
    }
    return CopyFailed(Reason(result.error));
}

QString ReplaceWithoutBackupQuestion(int reason) {
    return QStringLiteral("ゴミ箱に移せません (%1)。バックアップなしで上書きしてもよろしいですか")
        .arg(Reason(reason));
}

} // namespace properties
