/*
 * Feeds hand-made merge results to MergeResultMessage and compares the text, caption, icon and
 * stay-open flag that come back with a table of expected values. Result builds the input of a row
 * and Reason the system's wording of an error number, so a row spells out just what matters to its
 * outcome. The table runs through one loop with one fixed target path; the declined outcome and
 * the question about overwriting without a backup are checked after it.
 */
#include "ui/properties/MergeMessages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using platform::EntryKind;
using platform::MergeOutcome;
using platform::MergeResult;

namespace {

// The defaults describe a copy without trouble: no error, no path, attributes kept. A row that
// leaves the path empty makes the message fall back on the target path given to
// MergeResultMessage, or name no path.
MergeResult Result(MergeOutcome outcome, int error = 0, std::string path = {},
                   EntryKind kind = EntryKind::Missing, bool kept = true) {
    MergeResult result;
    result.outcome = outcome;
    result.error = error;
    result.path = std::move(path);
    result.kind = kind;
    result.attributesKept = kept;
    return result;
}

// The expected text takes the same strerror wording as the running system, decoded from the
// locale's encoding, so the rows hold whatever language the system's messages are in.
QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Each outcome says what happened, names what stands in the way, and keeps the dialog
// open only where the user can still put it right.
TEST(MergeMessagesTest, EachOutcomeTellsItsCause) {
    const QString failed = QStringLiteral("コピーに失敗しました\n");
    const struct {
        MergeResult result;
        QString text;
        QString caption;
        ui::MessageIcon icon;
        bool staysOpen;
    } cases[] = {
        {Result(MergeOutcome::Copied), QStringLiteral("コピーしました\n"), QString(),
         ui::MessageIcon::None, false},
        {Result(MergeOutcome::Copied, 0, {}, EntryKind::Missing, false),
         QStringLiteral(
             "コピーしました\n(このファイルシステムはアクセス権または更新日時を保持できません)"),
         QString(), ui::MessageIcon::None, false},
        {Result(MergeOutcome::NotADirectory, ENOTDIR, "/m/file"),
         QStringLiteral("ディレクトリが掘れません\n/m/file はディレクトリではありません"),
         QStringLiteral("ディレクトリ作成"), ui::MessageIcon::Error, true},
        {Result(MergeOutcome::TargetBusy, EWOULDBLOCK, "/m/src"),
         QStringLiteral("/m/src\nには別のコピーが書き込み中です。そのコピーが終わってからもう一度コ"
                        "ピーしてください"),
         QStringLiteral("コピー"), ui::MessageIcon::Warning, true},
        {Result(MergeOutcome::LevelUnavailable, EROFS, "/m/a"),
         failed + QStringLiteral("/m/a: ") + Reason(EROFS), QStringLiteral("コピー"),
         ui::MessageIcon::Error, false},
        {Result(MergeOutcome::TargetNotAFile, 0, {}, EntryKind::Fifo),
         failed + QStringLiteral("/m/x\\n.c は名前付きパイプ (FIFO)です"), QStringLiteral("コピー"),
         ui::MessageIcon::Error, false},
        {Result(MergeOutcome::TargetNotAFile, 0, {}, EntryKind::CharacterDevice),
         failed + QStringLiteral("/m/x\\n.c はキャラクタデバイスです"), QStringLiteral("コピー"),
         ui::MessageIcon::Error, false},
        {Result(MergeOutcome::TargetNotAFile, 0, {}, EntryKind::Socket),
         failed + QStringLiteral("/m/x\\n.c はソケットです"), QStringLiteral("コピー"),
         ui::MessageIcon::Error, false},
        {Result(MergeOutcome::SourceChanged),
         failed +
             QStringLiteral("新ファイルがコピー中に変更されました。マージファイルは元のままです"),
         QStringLiteral("コピー"), ui::MessageIcon::Error, false},
        {Result(MergeOutcome::DirectoryMoved),
         failed + QStringLiteral(
                      "コピー中にマージディレクトリが移動されました。マージファイルは元のままです"),
         QStringLiteral("コピー"), ui::MessageIcon::Error, false},
        {Result(MergeOutcome::Failed, ENOSPC), failed + Reason(ENOSPC), QStringLiteral("コピー"),
         ui::MessageIcon::Error, false},
    };
    for (const auto& c : cases) {
        // The target has a real line feed in its name. The TargetNotAFile rows expect it as a
        // backslash and an n, which shows that the name is escaped before it enters the text.
        const auto message = properties::MergeResultMessage(c.result, "/m/x\n.c");
        // The message is optional, so a missing one has to end the test before it is dereferenced.
        ASSERT_TRUE(message) << c.text.toStdString();
        EXPECT_EQ(message->text, c.text);
        EXPECT_EQ(message->caption, c.caption) << c.text.toStdString();
        EXPECT_EQ(message->icon, c.icon) << c.text.toStdString();
        EXPECT_EQ(message->dialogStaysOpen, c.staysOpen) << c.text.toStdString();
    }
    // A declined copy yields no message, even when the result carries an error number.
    EXPECT_FALSE(properties::MergeResultMessage(Result(MergeOutcome::Declined, EACCES), "/m/a"));
    EXPECT_EQ(properties::ReplaceWithoutBackupQuestion(EACCES),
              QStringLiteral("ゴミ箱に移せません (") + Reason(EACCES) +
                  QStringLiteral(")。バックアップなしで上書きしてもよろしいですか"));
}

} // namespace
