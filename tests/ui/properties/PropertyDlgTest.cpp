/*
 * Drives the two-file and three-file property dialogs as a user would and checks what they show,
 * ask and leave on disk. The fixture names three roots in a temporary directory, a test fills
 * them, opens a dialog on a relative path, queues answers and clicks. ScriptedInteraction records
 * the messages in order, so a test checks their number first and then picks them by position.
 * Answers have to be queued before the click that uses them. The later tests hold the copy at a
 * step through m_copyStep, to look at the dialog while the copy's thread waits.
 */
#include "res/ResourceIds.h"
#include "tests/support/TempDir.h"
#include "tests/ui/support/ScriptedInteraction.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Fonts.h"
#include "ui/properties/CMergePropertyDlg.h"
#include "ui/properties/CPropertyDlg.h"
#include "ui/viewer/CDiffEdit.h"
#include "ui/viewer/CDiffViewDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Answer = ui::MessageAnswer;

// 2004-03-07 09:05:03 in Japan, a Sunday.
constexpr time_t kSundayMorning = 1078617903;

// UTIME_OMIT leaves the access time as it is; the modification time gets whole seconds. A failed
// ASSERT leaves just this helper, and the calling test goes on with a recorded failure.
void SetModified(const std::string& path, time_t time) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// lstat does not follow links, so a link counts as existing even when its target is gone.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Three trees in a fresh directory, the clock of Japan, the trash and the settings (the
// viewer's choice of columns) inside the directory and scripted answers for every
// question.
class PropertyDlgTest : public ::testing::Test {
protected:
    // The environment has to be in place before a dialog is made. In a POSIX TZ value the sign
    // counts westward, so JST-9 means nine hours ahead of UTC, and tzset makes the C library take
    // it up.
    PropertyDlgTest() {
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
        ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        ::setenv("DIRSIFT_CONFIG_DIR", (m_dir / "settings").c_str(), 1);
        // These are names only. A root exists once a test puts something at it, so a test can
        // leave one out to get a missing file.
        m_new = m_dir / "new";
        m_old = m_dir / "old";
        m_merge = m_dir / "merge";
    }
    // The variables are removed, not set back to earlier values. This body runs before the members
    // are destroyed, so the dialogs still exist at this point.
    ~PropertyDlgTest() override {
        ::unsetenv("TZ");
        ::tzset();
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("DIRSIFT_CONFIG_DIR");
    }

    // Unlike makeFile, this gives the file the fixed time. The time has to be set after the bytes
    // are written, because writing would move it to the present.
    void MakeFile(const std::string& path, std::string_view bytes) {
        makeFile(path, bytes);
        SetModified(path, kSundayMorning);
    }

    // Returns a reference into the given pointer, valid until a later open puts another dialog
    // there. The exposure check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    template <class Dialog> Dialog& Show(std::unique_ptr<Dialog>& dialog) {
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }
    // Replaces the dialog of an earlier call, which destroys it. The path and the roots are set
    // before Show, so the dialog has them when it appears.
    CPropertyDlg& OpenTwoFiles(const std::string& relPath) {
        m_two = std::make_unique<CPropertyDlg>();
        m_two->m_relPath = relPath;
        m_two->m_newRoot = m_new;
        m_two->m_oldRoot = m_old;
        return Show(m_two);
    }
    CMergePropertyDlg& OpenThreeFiles(const std::string& relPath) {
        m_three = std::make_unique<CMergePropertyDlg>();
        m_three->m_relPath = relPath;
        m_three->m_newRoot = m_new;
        m_three->m_oldRoot = m_old;
        m_three->m_mergeRoot = m_merge;
        // Stands in for the real merge view: it records the three paths and returns at once, so a
        // click on the merge button opens no further window.
        m_three->m_openMergeView = [this](QWidget*, ui::WorkController&, const merge3::MergePaths& paths) {
            m_mergeViews.push_back(paths);
        };
        return Show(m_three);
    }

    static QString Text(const QWidget& dialog, int id) {
        // The places are line edits and the facts are labels. The line edit is tried first, and a
        // control that is not one falls through to the label.
        if (auto* edit = ui::control<QLineEdit>(dialog, id)) {
            return edit->text();
        }
        return ui::control<QLabel>(dialog, id)->text();
    }
    static QPushButton* Button(const QWidget& dialog, int id) {
        return ui::control<QPushButton>(dialog, id);
    }
    // Clicks the copy button and waits for the end of the copy it started.
    static void ClickCopy(CMergePropertyDlg& dialog) {
        // The questions are answered from the script, so they don't hold up this click.
        QTest::mouseClick(Button(dialog, res::IDC_COPY_TO_MERGE), Qt::LeftButton);
        // qWaitFor keeps handling events, which the copy needs to report its end to the window. If
        // no copy was started, for example after a No, the condition holds at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Work().IsRunning(); }, 60'000));
    }
    // The copy button's caption, then "1"/"0" for the copy, the two compare and the merge
    // buttons enabled.
    static std::string ButtonStates(const QWidget& dialog) {
        std::string states = Button(dialog, res::IDC_COPY_TO_MERGE)->text().toStdString() + " ";
        for (int id : {res::IDC_COPY_TO_MERGE, res::IDC_COMPARE_NEW_MERGE,
                       res::IDC_COMPARE_OLD_MERGE, res::IDC_MERGE_VIEW}) {
            states += Button(dialog, id)->isEnabled() ? "1" : "0";
        }
        return states;
    }
    // The texts shown in a group: created, modified, size.
    static std::string Values(const QWidget& dialog, int created, int modified, int size) {
        return (Text(dialog, created) + " | " + Text(dialog, modified) + " | " + Text(dialog, size))
            .toStdString();
    }

    // Members are destroyed from the last to the first, so the dialogs go before the scripted
    // interaction, and the directory, declared first, outlasts them all.
    TempDir m_dir;
    std::string m_new, m_old, m_merge;
    std::vector<merge3::MergePaths> m_mergeViews; // the merge views opened
    ScriptedInteraction m_interaction;
    std::unique_ptr<CPropertyDlg> m_two;
    std::unique_ptr<CMergePropertyDlg> m_three;
};

TEST_F(PropertyDlgTest, TwoFilesShowTheirPlacesAndFacts) {
    // 1536 bytes are 1.5 times 1024, which gives the "1.50 Kbyte" expected below.
    MakeFile(m_new + "/src/a.c", std::string(1536, 'n'));
    CPropertyDlg& dlg = OpenTwoFiles("/src/a.c");
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("\"a.c\" のプロパティ"));
    EXPECT_EQ(Text(dlg, res::IDC_NEW_PATH), QString::fromStdString(m_new + "/src/a.c"));
    // No file was made at the old path, yet the place is shown: it comes from root and relative
    // path alone.
    EXPECT_EQ(Text(dlg, res::IDC_OLD_PATH), QString::fromStdString(m_old + "/src/a.c"));
    const QString created = Text(dlg, res::IDC_NEW_CREATED);
    // Where the file system records no birth time, only that text keeps "---".
    EXPECT_TRUE(created == "---" || created.contains(" 年 ")) << created.toStdString();
    EXPECT_EQ(Text(dlg, res::IDC_NEW_MODIFIED), QStringLiteral("2004 年 3 月 7 日 (日) 09:05:03"));
    EXPECT_EQ(Text(dlg, res::IDC_NEW_SIZE), QStringLiteral("1536 byte (1.50 Kbyte)"));
    // An added file has no old counterpart: its texts keep the template's "---".
    EXPECT_EQ(Values(dlg, res::IDC_OLD_CREATED, res::IDC_OLD_MODIFIED, res::IDC_OLD_SIZE),
              "--- | --- | ---");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// A member of an archive shows the facts the archive holds for it.
TEST_F(PropertyDlgTest, ArchiveMembersShowTheArchivesFacts) {
    // The time is set before tar runs, so the archive stores the fixed time for its member.
    MakeFile(m_dir / "n/top/src/a.c", std::string(1536, 'n'));
    // The archive has the one top directory "top", and the dialog is asked for "/src/a.c" without
    // it, so that directory has to be skipped when the member is looked up. The single quotes keep
    // the path one word for the shell.
    ASSERT_EQ(std::system(("cd '" + m_dir.Path() + "/n' && tar czf ../n.tgz top").c_str()), 0);
    // The archive file itself takes the place of the new root.
    m_new = m_dir / "n.tgz";
    CPropertyDlg& dlg = OpenTwoFiles("/src/a.c");
    EXPECT_EQ(Text(dlg, res::IDC_NEW_MODIFIED), QStringLiteral("2004 年 3 月 7 日 (日) 09:05:03"));
    EXPECT_EQ(Text(dlg, res::IDC_NEW_SIZE), QStringLiteral("1536 byte (1.50 Kbyte)"));
}

// The narrowest value texts, beside the comparison buttons, still show a size in T whole.
TEST_F(PropertyDlgTest, LongValuesFitTheirTexts) {
    // 5497558138880 is 5 times 1024 to the fourth power, so the size is shown in T. A sparse file
    // has that length without taking the disk space.
    makeSparseFile(m_new + "/big", 5497558138880);
    // With both roots the same, the old group has an equally long size to show.
    m_old = m_new;
    CMergePropertyDlg& dlg = OpenThreeFiles("/big");
    for (int id : {res::IDC_NEW_SIZE, res::IDC_OLD_SIZE, res::IDC_NEW_MODIFIED}) {
        auto* label = ui::control<QLabel>(dlg, id);
        // The text is measured in the label's own font; a greater advance than the label's width
        // would mean a cut text.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    }
}

// The files of /proc have no birth time: only that text keeps "---".
TEST_F(PropertyDlgTest, WithoutABirthTimeOnlyTheCreationTextKeepsItsDashes) {
    // Only the new root moves to /proc; the old file is missing as usual.
    m_new = "/proc";
    CPropertyDlg& dlg = OpenTwoFiles("/version");
    EXPECT_EQ(Text(dlg, res::IDC_NEW_CREATED), QStringLiteral("---"));
    EXPECT_TRUE(Text(dlg, res::IDC_NEW_MODIFIED).contains(QStringLiteral(" 年 ")));
    // /proc reports a length of 0 for this file although reading it gives text. The two blanks
    // before "byte" come from the empty place of the unit letter, where "Kbyte" has its K.
    EXPECT_EQ(Text(dlg, res::IDC_NEW_SIZE), QStringLiteral("0 byte (0.00  byte)"));
}

TEST_F(PropertyDlgTest, TitlesAndPlacesOfOddNames) {
    makeFile(m_old + "/a\\b.txt", "x");
    // These bytes are not valid UTF-8, so the title can be right only if the name is recognised as
    // Shift_JIS. The file still has to be opened by its raw bytes.
    makeFile(m_old + "/\x83\x65\x83\x58\x83\x67.txt", "x"); // テスト in Shift_JIS
    CPropertyDlg& top = OpenTwoFiles("/a\\b.txt");
    EXPECT_EQ(top.windowTitle(), QStringLiteral("\"a\\b.txt\" のプロパティ"));
    // Some Japanese fonts draw a yen sign for the backslash, which would misstate such a name, so
    // the font of both places is checked.
    for (const int id : {res::IDC_NEW_PATH, res::IDC_OLD_PATH}) {
        EXPECT_TRUE(ui::DrawsBackslash(ui::control<QLineEdit>(top, id)->font())) << id;
    }
    EXPECT_EQ(Text(top, res::IDC_OLD_SIZE), QStringLiteral("1 byte (1.00  byte)"));
    // This call destroys the dialog behind top, so the checks on top have to come before it.
    CPropertyDlg& sjis = OpenTwoFiles("/\x83\x65\x83\x58\x83\x67.txt");
    EXPECT_EQ(sjis.windowTitle(), QStringLiteral("\"テスト.txt\" のプロパティ"));
    EXPECT_EQ(Text(sjis, res::IDC_OLD_SIZE), QStringLiteral("1 byte (1.00  byte)"));
}

// The caption says overwrite when the merge file exists. The copy needs the new file, each
// comparison needs its own side and the merge file, and the merge view needs all three. With the
// old file missing, the copy and the first comparison remain: "1100".
TEST_F(PropertyDlgTest, ThreeFileButtonsFollowWhichFilesOpen) {
    const struct {
        bool newFile, oldFile, mergeFile;
        const char* states;
    } cases[] = {
        {true, true, true, "上書き 1111"},    {true, true, false, "コピー 1000"},
        {false, true, true, "上書き 0010"},   {true, false, true, "上書き 1100"},
        {false, false, false, "コピー 0000"},
    };
    for (const auto& c : cases) {
        // Each case gets its own directory, so no file of an earlier case can count as present.
        TempDir trees;
        m_new = trees / "new", m_old = trees / "old", m_merge = trees / "merge";
        // The first element spells out std::pair and so fixes the type of the list; the others can
        // then be plain braces.
        for (const auto& [present, root] :
             {std::pair{c.newFile, m_new}, {c.oldFile, m_old}, {c.mergeFile, m_merge}}) {
            makeDir(root);
            if (present) {
                MakeFile(root + "/f.txt", "bytes");
            } else {
                // What cannot be opened as a file counts as missing.
                ::mkfifo((root + "/f.txt").c_str(), 0644);
            }
        }
        // Opening a FIFO for reading normally blocks until a writer comes, so the cases with
        // missing files also show that the dialog does not wait on one.
        CMergePropertyDlg& dlg = OpenThreeFiles("/f.txt");
        EXPECT_EQ(ButtonStates(dlg), c.states);
        EXPECT_EQ(Values(dlg, res::IDC_MERGE_CREATED, res::IDC_MERGE_MODIFIED, res::IDC_MERGE_SIZE)
                          .substr(0, 3) == "---",
                  !c.mergeFile);
        // The merge place is shown whether or not a file is there, as it is where a copy would go.
        EXPECT_EQ(Text(dlg, res::IDC_MERGE_PATH), QString::fromStdString(m_merge + "/f.txt"));
    }
}

TEST_F(PropertyDlgTest, TheMergeButtonOpensTheMergeViewOnTheThreeFiles) {
    for (const std::string& root : {m_new, m_old, m_merge}) {
        MakeFile(root + "/src/a.c", "text\n");
    }
    CMergePropertyDlg& dlg = OpenThreeFiles("/src/a.c");
    EXPECT_EQ(Button(dlg, res::IDC_MERGE_VIEW)->text(), "マージ");
    QTest::mouseClick(Button(dlg, res::IDC_MERGE_VIEW), Qt::LeftButton);
    // Exactly one view was asked for; the check stops the test before the indexing below if there
    // was none.
    ASSERT_EQ(m_mergeViews.size(), 1u);
    EXPECT_EQ(m_mergeViews[0].newFile, m_new + "/src/a.c");
    EXPECT_EQ(m_mergeViews[0].oldFile, m_old + "/src/a.c");
    EXPECT_EQ(m_mergeViews[0].mergeFile, m_merge + "/src/a.c");
}

TEST_F(PropertyDlgTest, OverwriteAfterYesReplacesTheMergeFile) {
    // The mode set next, 0751, is not one that a newly created file gets by default, so finding it
    // on the merge file shows that it was carried over from the new file.
    MakeFile(m_new + "/src/a.c", "new");
    ::chmod((m_new + "/src/a.c").c_str(), 0751);
    MakeFile(m_merge + "/src/a.c", "merged");
    CMergePropertyDlg& dlg = OpenThreeFiles("/src/a.c");
    m_interaction.AnswerMessage(Answer::Yes);
    ClickCopy(dlg);

    // Two messages, the question and the result, and none about directories because the target's
    // directory already exists.
    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    const auto& question = m_interaction.Messages()[0];
    EXPECT_EQ(question.text, QString::fromStdString(m_new + "/src/a.c を\n" + m_merge +
                                                    "/src/a.c に\n上書きしてもよろしいですか"));
    EXPECT_EQ(question.caption, QStringLiteral("上書き"));
    EXPECT_EQ(question.icon, ui::MessageIcon::Question);
    EXPECT_EQ(question.buttons, ui::MessageButtons::YesNo);
    const auto& done = m_interaction.Messages()[1];
    EXPECT_EQ(done.text, QStringLiteral("コピーしました\n"));
    // MergeResultMessage leaves the caption of a success empty; the message that is shown has one
    // filled in.
    EXPECT_EQ(done.caption, QStringLiteral("DirSift"));
    EXPECT_EQ(done.icon, ui::MessageIcon::None);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    EXPECT_EQ(readFile(m_merge + "/src/a.c"), "new");
    struct stat st;
    ASSERT_EQ(::stat((m_merge + "/src/a.c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    EXPECT_EQ(st.st_mtim.tv_sec, kSundayMorning);
    // The desktop trash keeps its files in Trash/files below XDG_DATA_HOME, which the fixture put
    // inside the temporary directory. The replaced file is found there with its old bytes.
    EXPECT_EQ(readFile(m_dir / "data/Trash/files/a.c"), "merged");
}

TEST_F(PropertyDlgTest, AnArchiveMembersCopyTakesItsBytesModeAndTime) {
    // Mode and time are set on the file before it is packed, and the checks below look for both on
    // the copy taken from the archive.
    MakeFile(m_dir / "n/top/src/a.c", "member");
    ::chmod((m_dir / "n/top/src/a.c").c_str(), 0751);
    ASSERT_EQ(std::system(("cd '" + m_dir.Path() + "/n' && tar czf ../n.tgz top").c_str()), 0);
    m_new = m_dir / "n.tgz";
    MakeFile(m_merge + "/src/a.c", "merged");
    // The merge file is made one minute later than the member, so a time left over from it would
    // fail the check on st_mtim.
    SetModified(m_merge + "/src/a.c", kSundayMorning + 60);
    CMergePropertyDlg& dlg = OpenThreeFiles("/src/a.c");
    m_interaction.AnswerMessage(Answer::Yes);
    ClickCopy(dlg);

    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    EXPECT_EQ(m_interaction.Messages()[1].text, QStringLiteral("コピーしました\n"));
    EXPECT_EQ(readFile(m_merge + "/src/a.c"), "member");
    struct stat st;
    ASSERT_EQ(::stat((m_merge + "/src/a.c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    EXPECT_EQ(st.st_mtim.tv_sec, kSundayMorning);
    // The replaced merge file goes to the trash just as with a copy from a plain directory.
    EXPECT_EQ(readFile(m_dir / "data/Trash/files/a.c"), "merged");
}

TEST_F(PropertyDlgTest, CopyCreatesMissingDirectoriesAfterTwoYeses) {
    MakeFile(m_new + "/a/b/c.txt", "new");
    // Only the parent exists, so merge, a and b all have to be created by this copy.
    makeDir(m_dir / "parent");
    m_merge = m_dir / "parent/merge"; // the merge root itself is missing too
    CMergePropertyDlg& dlg = OpenThreeFiles("/a/b/c.txt");
    // Without a merge file the comparisons and the merge view stay disabled, and the caption is
    // the plain copy.
    EXPECT_EQ(ButtonStates(dlg), "コピー 1000");
    // The first Yes is for the copy, the second for creating the directory; the script hands them
    // out in this order.
    m_interaction.AnswerMessage(Answer::Yes);
    m_interaction.AnswerMessage(Answer::Yes);
    ClickCopy(dlg);

    ASSERT_EQ(m_interaction.Messages().size(), 3u);
    EXPECT_TRUE(m_interaction.Messages()[0].text.endsWith("コピーしてもよろしいですか"));
    EXPECT_EQ(m_interaction.Messages()[0].caption, QStringLiteral("コピー"));
    const auto& create = m_interaction.Messages()[1];
    // The question names the deepest directory, and one Yes covers the three levels that are
    // missing.
    EXPECT_EQ(create.text, QString::fromStdString(m_merge + "/a/b") +
                               QStringLiteral("\nは存在しません。作成してもよろしいですか"));
    EXPECT_EQ(create.caption, QStringLiteral("ディレクトリ作成"));
    EXPECT_EQ(create.icon, ui::MessageIcon::Question);
    EXPECT_EQ(create.buttons, ui::MessageButtons::YesNo);
    EXPECT_EQ(m_interaction.Messages()[2].text, QStringLiteral("コピーしました\n"));
    EXPECT_EQ(readFile(m_merge + "/a/b/c.txt"), "new");
    EXPECT_FALSE(dlg.isVisible());
}

// A moved file: the user's copy is still at the old path, which the merge group shows
// and the compare buttons use; the copy goes to the new path and then offers to take the
// old copy to the trash (No, the default, keeps it).
TEST_F(PropertyDlgTest, AMovedFilesCopyOffersToMoveTheUsersCopy) {
    // No has to come first: the trash is not emptied between the passes, so after a Yes the check
    // that nothing went there would fail.
    for (const Answer move : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(move == Answer::Yes ? "moved" : "kept");
        MakeFile(m_new + "/lib/a.c", "new");
        MakeFile(m_old + "/src/a.c", "old");
        MakeFile(m_merge + "/src/a.c", "mine");
        // Built by hand because OpenThreeFiles shows the dialog at once, and m_oldRelPath has to
        // be set before that.
        m_three = std::make_unique<CMergePropertyDlg>();
        m_three->m_relPath = "/lib/a.c";
        m_three->m_oldRelPath = "/src/a.c";
        m_three->m_newRoot = m_new;
        m_three->m_oldRoot = m_old;
        m_three->m_mergeRoot = m_merge;
        m_three->m_openMergeView = [this](QWidget*, ui::WorkController&, const merge3::MergePaths& paths) {
            m_mergeViews.push_back(paths);
        };
        CMergePropertyDlg& dlg = Show(m_three);
        EXPECT_EQ(Text(dlg, res::IDC_MERGE_PATH), QString::fromStdString(m_merge + "/src/a.c"));
        EXPECT_EQ(Text(dlg, res::IDC_OLD_PATH), QString::fromStdString(m_old + "/src/a.c"));
        // The caption follows the new path, where the merge tree has no file, while the other
        // buttons follow the user's copy at the old path. So the plain copy caption appears
        // together with four enabled buttons.
        EXPECT_EQ(ButtonStates(dlg), "コピー 1111") << "nothing at the new path yet";
        QTest::mouseClick(Button(dlg, res::IDC_MERGE_VIEW), Qt::LeftButton);
        ASSERT_FALSE(m_mergeViews.empty());
        EXPECT_EQ(m_mergeViews.back().oldFile, m_old + "/src/a.c");
        EXPECT_EQ(m_mergeViews.back().mergeFile, m_merge + "/src/a.c") << "the user's copy";
        // One answer for each message in turn: the copy, the new directory, the result and the
        // offer. The Ok is needed so that the last answer reaches the offer and is not used up by
        // the result.
        for (const Answer answer : {Answer::Yes, Answer::Yes, Answer::Ok, move}) {
            m_interaction.AnswerMessage(answer);
        }
        // The record of messages runs on over both passes, so this pass counts from here.
        const size_t shown = m_interaction.Messages().size();
        ClickCopy(dlg);
        // The copy's question, the new directory's, the copy's result, the offer.
        ASSERT_EQ(m_interaction.Messages().size(), shown + 4);
        const auto offer = m_interaction.Messages()[shown + 3];
        EXPECT_EQ(offer.text, QString::fromStdString(m_merge + "/src/a.c は\n" + m_merge +
                                                     "/lib/a.c に移りました。\n" + m_merge +
                                                     "/src/a.c をごみ箱に移してもよろしいですか"));
        EXPECT_EQ(offer.defaultAnswer, Answer::No);
        EXPECT_EQ(readFile(m_merge + "/lib/a.c"), "new");
        // The user's copy leaves its place exactly when the answer was Yes, and the next check
        // finds it in the trash in that case alone.
        EXPECT_EQ(Exists(m_merge + "/src/a.c"), move == Answer::No);
        EXPECT_EQ(Exists(m_dir / "data/Trash/files/a.c"), move == Answer::Yes);
        EXPECT_FALSE(dlg.isVisible());
        // Without this the second pass would find /lib/a.c in place: the caption would change and
        // the question about the directory would not come.
        std::filesystem::remove_all(m_merge);
    }
}

TEST_F(PropertyDlgTest, NoAtEachQuestion) {
    MakeFile(m_new + "/a/c.txt", "new");
    makeDir(m_merge);
    // No at the first question: nothing is copied, and the dialog closes.
    CMergePropertyDlg& first = OpenThreeFiles("/a/c.txt");
    m_interaction.AnswerMessage(Answer::No);
    ClickCopy(first);
    // The question is the sole message; a refusal by the user is not reported back to them.
    EXPECT_EQ(m_interaction.Messages().size(), 1u);
    EXPECT_FALSE(first.isVisible());
    // A No still closes the dialog as accepted, not as rejected.
    EXPECT_EQ(first.result(), QDialog::Accepted);
    EXPECT_FALSE(Exists(m_merge + "/a"));

    // No at the directory question: nothing is created, and the dialog stays open.
    CMergePropertyDlg& second = OpenThreeFiles("/a/c.txt");
    m_interaction.AnswerMessage(Answer::Yes);
    m_interaction.AnswerMessage(Answer::No);
    ClickCopy(second);
    // One message from the first dialog and two from this one: after the No no result is shown.
    EXPECT_EQ(m_interaction.Messages().size(), 3u);
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(Exists(m_merge + "/a"));
}

TEST_F(PropertyDlgTest, TheSameFileUnderTwoNamesIsNotCopied) {
    MakeFile(m_new + "/a.c", "the only copy");
    // The link's target is relative, so it is found beside the link, in the temporary directory.
    ASSERT_EQ(::symlink("new", (m_dir / "linked").c_str()), 0);
    // The same directory by its own name, through a link and by a roundabout path. Comparing the
    // path texts would catch just the first; the copy has to recognise the file itself, or it
    // would replace its own source.
    for (const std::string& merge : {m_new, m_dir / "linked", m_dir / "new/../new"}) {
        m_merge = merge;
        CMergePropertyDlg& dlg = OpenThreeFiles("/a.c");
        // No answer is queued, as the warning comes in place of the question and no copy starts.
        ClickCopy(dlg);
        const auto& warning = m_interaction.Messages().back();
        EXPECT_EQ(warning.text, QStringLiteral("新ディレクトリとマージディレクトリが同じです"));
        EXPECT_EQ(warning.caption, QStringLiteral("上書き"));
        EXPECT_EQ(warning.icon, ui::MessageIcon::Warning);
        EXPECT_TRUE(dlg.isVisible()) << merge;
    }
    // One warning for each of the three names and nothing else.
    EXPECT_EQ(m_interaction.Messages().size(), 3u);
    EXPECT_EQ(readFile(m_new + "/a.c"), "the only copy");
}

TEST_F(PropertyDlgTest, AFileWhereTheTargetDirectoryShouldBe) {
    MakeFile(m_new + "/sub/a.c", "new");
    // The name that should be a directory is taken by a file, so "/sub/a.c" can't be created below
    // it.
    makeFile(m_merge + "/sub", "a file named like the directory");
    CMergePropertyDlg& dlg = OpenThreeFiles("/sub/a.c");
    m_interaction.AnswerMessage(Answer::Yes);
    ClickCopy(dlg);
    // The error follows the first Yes directly: there is no question about creating the directory.
    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    const auto& error = m_interaction.Messages()[1];
    // The text ends with its line feed and names no path, unlike the NotADirectory result in the
    // table of MergeResultMessage, which adds one.
    EXPECT_EQ(error.text, QStringLiteral("ディレクトリが掘れません\n"));
    EXPECT_EQ(error.caption, QStringLiteral("ディレクトリ作成"));
    EXPECT_EQ(error.icon, ui::MessageIcon::Error);
    // The dialog stays open here, where a failed copy closes it.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(readFile(m_merge + "/sub"), "a file named like the directory");
}

TEST_F(PropertyDlgTest, AFailedCopySaysSoAndCloses) {
    MakeFile(m_new + "/a.c", "new");
    // makeFile puts a file below "a.c", which makes "a.c" in the merge tree a directory.
    makeFile(m_merge + "/a.c/inside", "a directory where the file would go");
    CMergePropertyDlg& dlg = OpenThreeFiles("/a.c");
    // A directory does not count as a merge file, so the caption stays the plain copy and only
    // that button is enabled.
    EXPECT_EQ(ButtonStates(dlg), "コピー 1000");
    m_interaction.AnswerMessage(Answer::Yes);
    ClickCopy(dlg);
    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    const auto& error = m_interaction.Messages()[1];
    EXPECT_EQ(error.text, QStringLiteral("コピーに失敗しました\n") +
                              QString::fromStdString(m_merge + "/a.c") +
                              QStringLiteral(" はディレクトリです"));
    EXPECT_EQ(error.caption, QStringLiteral("コピー"));
    EXPECT_EQ(error.icon, ui::MessageIcon::Error);
    EXPECT_FALSE(dlg.isVisible());
    // The directory in the way is neither replaced nor emptied.
    EXPECT_EQ(readFile(m_merge + "/a.c/inside"), "a directory where the file would go");
}

// No trash can take the merge file: asked before anything is written, No keeps it.
TEST_F(PropertyDlgTest, WhenNoTrashTakesTheMergeFileTheUserIsAsked) {
    MakeFile(m_new + "/a.c", "new");
    MakeFile(m_merge + "/a.c", "merged");
    // A plain file stands where the data directory should be, so no directory can be made below
    // it. That gives the "Not a directory" in the question, which is the system's English wording.
    makeFile(m_dir / "blocked", "a file where the trash would go");
    ::setenv("XDG_DATA_HOME", (m_dir / "blocked").c_str(), 1);
    // No comes first because it leaves the merge file as it was, which the Yes pass needs as its
    // starting point.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        CMergePropertyDlg& dlg = OpenThreeFiles("/a.c");
        const size_t before = m_interaction.Messages().size();
        // This Yes is for overwriting; the next answer is for going on without a backup.
        m_interaction.AnswerMessage(Answer::Yes);
        m_interaction.AnswerMessage(answer);
        ClickCopy(dlg);
        // After a No the overwrite question and the trash question are all there is; after a Yes
        // the result follows as the third message.
        ASSERT_EQ(m_interaction.Messages().size(), before + (answer == Answer::Yes ? 3 : 2));
        const auto& asked = m_interaction.Messages()[before + 1];
        EXPECT_EQ(asked.text,
                  QStringLiteral("ゴミ箱に移せません (Not a directory)。バックアップなしで"
                                 "上書きしてもよろしいですか"));
        EXPECT_EQ(asked.caption, QStringLiteral("上書き"));
        EXPECT_EQ(asked.buttons, ui::MessageButtons::YesNo);
        EXPECT_EQ(asked.defaultAnswer, Answer::No) << "Return keeps the merge file";
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(readFile(m_merge + "/a.c"), answer == Answer::Yes ? "new" : "merged");
    }
    EXPECT_EQ(m_interaction.Messages().back().text, QStringLiteral("コピーしました\n"));
}

// The directories differ: a link to the new file is replaced, and goes to the trash.
TEST_F(PropertyDlgTest, AMergeFileThatLinksToTheNewFileIsReplaced) {
    MakeFile(m_new + "/a.c", "new");
    makeDir(m_merge);
    // If the copy wrote through this link, it would write into its own source. The link has to be
    // replaced by a file of its own.
    ASSERT_EQ(::symlink((m_new + "/a.c").c_str(), (m_merge + "/a.c").c_str()), 0);
    CMergePropertyDlg& dlg = OpenThreeFiles("/a.c");
    m_interaction.AnswerMessage(Answer::Yes);
    ClickCopy(dlg);
    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    EXPECT_EQ(m_interaction.Messages()[1].text, QStringLiteral("コピーしました\n"));
    struct stat st;
    // lstat looks at the name itself; stat would follow a link and report a regular file even if
    // nothing had been replaced.
    ASSERT_EQ(::lstat((m_merge + "/a.c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(readFile(m_merge + "/a.c"), "new");
    // The trash holds the link and not a copy of the file it points to.
    ASSERT_EQ(::lstat((m_dir / "data/Trash/files/a.c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A line feed would make the question's three lines read as another question, a
// right-to-left override would turn the name around.
TEST_F(PropertyDlgTest, NamesWithControlsShowEscapedInTitlesPlacesAndQuestions) {
    const std::string relPath = "/x\n\u202Etxt.exe";
    MakeFile(m_new + relPath, "new");
    makeDir(m_merge);
    CMergePropertyDlg& dlg = OpenThreeFiles(relPath);
    // Both characters show as escapes, the line feed as \n and the override by its code, so the
    // title stays on one line and reads in the order of the name.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("\"x\\n\\u202Etxt.exe\" のプロパティ"));
    EXPECT_EQ(Text(dlg, res::IDC_MERGE_PATH),
              QString::fromStdString(m_merge) + QStringLiteral("/x\\n\\u202Etxt.exe"));
    m_interaction.AnswerMessage(Answer::Yes);
    ClickCopy(dlg);
    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    // The question has three lines and so two line feeds. The name stands in it twice, once for
    // each path, and unescaped it would bring the count to four.
    EXPECT_EQ(m_interaction.Messages()[0].text.count(QLatin1Char('\n')), 2);
    // The escapes are for display alone: on disk the copy has the raw name.
    EXPECT_EQ(readFile(m_merge + relPath), "new");
}

// Calls painted at the next paint of the widget it watches.
class PaintWatch : public QObject {
public:
    // Works once for each assignment; while it is empty, paints pass without effect.
    std::function<void()> painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && painted) {
            // The exchange empties painted before the call, so a further paint cannot call it
            // again. A second set_value on the same promise would throw.
            std::exchange(painted, nullptr)();
        }
        // False lets the event go on to the widget, which still paints itself.
        return false;
    }
};

// The copy is held after its data is written, until the dialog has shown it busy,
// refused to close and repainted: the window is served while the copy runs.
TEST_F(PropertyDlgTest, TheDialogIsServedWhileTheCopyRunsAndClosesAfterIt) {
    MakeFile(m_new + "/a.c", "new");
    MakeFile(m_merge + "/a.c", "merged");
    CMergePropertyDlg& dlg = OpenThreeFiles("/a.c");
    std::promise<void> release;
    // The copy's thread waits on this future until the window's thread fulfils the promise.
    std::shared_future<void> released = release.get_future().share();
    PaintWatch paints;
    std::string busyStates, mergeFileMeanwhile;
    bool visibleAfterClose = false;
    // Called at the steps of the copy; 0 lets it go on. The function refers to locals of this
    // test, which ClickCopy keeps alive by returning after the copy has ended.
    dlg.m_copyStep = [&](platform::MergeStep step) {
        if (step != platform::MergeStep::DataWritten) {
            return 0;
        }
        // Waiting on the window's thread would hang the test: the function queued below runs on
        // that thread and could never release it. So the failure is noted and the copy goes on.
        if (QThread::currentThread() == dlg.thread()) {
            ADD_FAILURE() << "the copy runs on the window's thread";
            return 0;
        }
        // Widgets may be used only on the window's thread, so the checks are queued there while
        // this thread waits.
        QMetaObject::invokeMethod(
            &dlg,
            [&] {
                // Four digits for the buttons of ButtonStates and a fifth for OK: all of them are
                // disabled during the copy.
                busyStates = ButtonStates(dlg) + (Button(dlg, res::IDOK)->isEnabled() ? "1" : "0");
                // The data is already written at this step, yet the merge file still has its old
                // bytes: the new ones have not taken its place.
                mergeFileMeanwhile = readFile(m_merge + "/a.c");
                dlg.close();
                visibleAfterClose = dlg.isVisible();
                // Released once the window has painted while the copy waits.
                dlg.installEventFilter(&paints);
                // Set only now, so that the release comes from a paint after the refused close and
                // not from an earlier one.
                paints.painted = [&] { release.set_value(); };
                // Asks for a paint; without it none might come, and the copy would wait for good.
                dlg.update();
            },
            Qt::QueuedConnection);
        released.wait();
        return 0;
    };
    m_interaction.AnswerMessage(Answer::Yes);
    ClickCopy(dlg);

    EXPECT_EQ(busyStates, "コピー中… 00000");
    EXPECT_EQ(mergeFileMeanwhile, "merged");
    EXPECT_TRUE(visibleAfterClose) << "a close waits for the copy";
    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    EXPECT_EQ(m_interaction.Messages()[1].text, QStringLiteral("コピーしました\n"));
    EXPECT_EQ(readFile(m_merge + "/a.c"), "new");
    EXPECT_FALSE(dlg.isVisible());
    // An ordinary copy ends in Accepted. Here the refused close was remembered and carried out
    // afterwards, which shows in the result.
    EXPECT_EQ(dlg.result(), QDialog::Rejected) << "closed as asked, after the copy";
}

// The copy button's handler returns while the copy is held in its data (the copy's thread
// waits, not the window's); a second copy meanwhile asks nothing and copies nothing.
TEST_F(PropertyDlgTest, TheCopyRunsAfterTheClickHasReturnedAndASecondOneIsRefused) {
    MakeFile(m_new + "/a.c", "new");
    MakeFile(m_merge + "/a.c", "merged");
    CMergePropertyDlg& dlg = OpenThreeFiles("/a.c");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Written on the copy's thread and read below once the copy has ended.
    int dataWritten = 0;
    dlg.m_copyStep = [&](platform::MergeStep step) {
        if (step == platform::MergeStep::DataWritten) {
            ++dataWritten;
            released.wait();
        }
        return 0;
    };
    m_interaction.AnswerMessage(Answer::Yes);
    // A plain click in place of ClickCopy, which would wait for the end of a copy that is held
    // until release is set further down.
    QTest::mouseClick(Button(dlg, res::IDC_COPY_TO_MERGE), Qt::LeftButton);
    // The click has returned while the copy is still held, so the handler does not wait for it.
    EXPECT_TRUE(dlg.Work().IsRunning());
    EXPECT_EQ(ButtonStates(dlg), "コピー中… 0000");
    // Called directly because the button is disabled by now and takes no click; the handler has to
    // refuse by itself.
    dlg.OnCopyToMerge();
    EXPECT_EQ(m_interaction.Messages().size(), 1u) << "no second question";
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.Work().IsRunning(); }, 60'000));
    // One pass through the step, so the second call did not start a copy that ran later.
    EXPECT_EQ(dataWritten, 1);
    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    EXPECT_EQ(m_interaction.Messages()[1].text, QStringLiteral("コピーしました\n"));
    EXPECT_EQ(readFile(m_merge + "/a.c"), "new");
    EXPECT_FALSE(dlg.isVisible());
}

// The program quits when asked to (a signal, the session's end) by asking every window to
// close: during a copy the dialog refuses, the copy goes to its end and is said, and the
// program ends once the dialog has closed.
TEST_F(PropertyDlgTest, AQuitDuringTheCopyLetsItFinish) {
    MakeFile(m_new + "/a.c", "new");
    MakeFile(m_merge + "/a.c", "merged");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool visibleAfterQuit = false;
    // Queued to run inside exec below, since quit acts on a running event loop.
    QTimer::singleShot(0, [&] {
        CMergePropertyDlg& dlg = OpenThreeFiles("/a.c");
        dlg.m_copyStep = [&](platform::MergeStep step) {
            if (step == platform::MergeStep::DataWritten) {
                QMetaObject::invokeMethod(
                    &dlg,
                    [&] {
                        QCoreApplication::quit();
                        // Read right after the quit request and before the release, so the copy is
                        // certainly still running.
                        visibleAfterQuit = dlg.isVisible();
                        release.set_value();
                    },
                    Qt::QueuedConnection);
                released.wait();
            }
            return 0;
        };
        m_interaction.AnswerMessage(Answer::Yes);
        // The timer's function returns after this click, and the loop of exec serves the window
        // and the copy from then on.
        QTest::mouseClick(Button(dlg, res::IDC_COPY_TO_MERGE), Qt::LeftButton);
    });
    // Returns once the dialog has closed, so the checks below see the finished copy. That it
    // returns at all shows that the quit was not lost by the refusal.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(visibleAfterQuit);
    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    EXPECT_EQ(m_interaction.Messages()[1].text, QStringLiteral("コピーしました\n"));
    EXPECT_EQ(readFile(m_merge + "/a.c"), "new");
    EXPECT_EQ(readFile(m_dir / "data/Trash/files/a.c"), "merged");
    EXPECT_FALSE(m_three->isVisible());
}

// What the viewer that a comparison button opened was given and showed, read once its
// text is there; the viewer is then closed.
struct SeenViewer {
    // Copies of the viewer's values, because the viewer is closed before the test reads them.
    std::string newRoot, oldRoot, relPath;
    std::vector<std::string> lines;
    bool propertiesVisible;
};

// The click does not return until the modal viewer closes, so the reading is done by timers and
// signals inside that wait. The result stays empty if no viewer's text was seen.
std::optional<SeenViewer> ClickCompare(QWidget& dialog, int id) {
    std::optional<SeenViewer> seen;
    // Tries again every 10 ms until the active modal widget is the viewer. It refers to itself and
    // to the other locals, which stay alive because the click below is still waiting.
    std::function<void()> poll = [&] {
        auto* viewer = qobject_cast<CDiffViewDlg*>(QApplication::activeModalWidget());
        if (!viewer) {
            QTimer::singleShot(10, poll);
            return;
        }
        // The text arrives later than the window, so the lines are read on TextShown. The pointer
        // is captured by value, as the local variable is gone by then.
        QObject::connect(viewer, &CDiffViewDlg::TextShown, viewer, [&, viewer] {
            seen = SeenViewer{
                viewer->m_newRoot, viewer->m_oldRoot, viewer->m_relPath, {}, dialog.isVisible()};
            for (int line = 0; line < viewer->m_diffEdit->GetLineCount(); ++line) {
                seen->lines.push_back(viewer->m_diffEdit->GetLine(line).toStdString());
            }
            // Ends the modal wait, which lets the click below return.
            viewer->reject();
        });
    };
    // Has to be queued before the click, as nothing after the click runs while the viewer is open.
    QTimer::singleShot(0, poll);
    QTest::mouseClick(ui::control<QPushButton>(dialog, id), Qt::LeftButton);
    return seen;
}

TEST_F(PropertyDlgTest, CompareButtonsShowTheMergeFileOnTheOldSide) {
    MakeFile(m_new + "/src/a.c", "same\nnew line\n");
    MakeFile(m_old + "/src/a.c", "same\nold line\n");
    MakeFile(m_merge + "/src/a.c", "same\nmerged line\n");
    CMergePropertyDlg& dlg = OpenThreeFiles("/src/a.c");
    const struct {
        int button;
        std::string newRoot;
        std::vector<std::string> lines;
    } cases[] = {
        {res::IDC_COMPARE_NEW_MERGE,
         m_new,
         {"     1     1 | same", "     2 >>>>> | new line", " <<<<<     2 | merged line", ""}},
        {res::IDC_COMPARE_OLD_MERGE,
         m_old,
         {"     1     1 | same", "     2 >>>>> | old line", " <<<<<     2 | merged line", ""}},
    };
    for (const auto& c : cases) {
        const std::optional<SeenViewer> seen = ClickCompare(dlg, c.button);
        ASSERT_TRUE(seen) << c.button;
        EXPECT_EQ(seen->newRoot, c.newRoot);
        // Whichever side is compared, the merge root is handed over as the old one.
        EXPECT_EQ(seen->oldRoot, m_merge);
        EXPECT_EQ(seen->relPath, "/src/a.c");
        EXPECT_EQ(seen->lines, c.lines);
        EXPECT_TRUE(seen->propertiesVisible) << "the dialog waits under the viewer";
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(m_interaction.Messages().size(), 0u);
    }
}

// The resource numbers of the controls that Tab visits, from the default button on.
std::vector<int> TabOrder(QWidget& dialog) {
    std::vector<int> ids;
    QWidget* first = ui::FindControl(dialog, res::IDOK);
    QWidget* widget = first;
    // Qt's focus chain is a ring, so the walk ends when it is back at OK. The test stands at the
    // end because the walk starts there too.
    do {
        // The chain also holds widgets that Tab skips, such as labels; only those whose policy
        // accepts Tab are listed.
        if (widget->focusPolicy() & Qt::TabFocus) {
            ids.push_back(widget->property(ui::kResourceIdProperty).toInt());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first && ids.size() < 20);
    return ids;
}

TEST_F(PropertyDlgTest, TabOrderAndReadOnlyPlaces) {
    // No file exists here. TabOrder looks at the focus policy and not at whether a control is
    // enabled, so disabled controls are listed as well.
    CPropertyDlg& two = OpenTwoFiles("/a.c");
    EXPECT_EQ(TabOrder(two), (std::vector<int>{res::IDOK, 1012, 1019}));
    CMergePropertyDlg& three = OpenThreeFiles("/a.c");
    // Eight stops, well below the bound of 20 in TabOrder, so the list is the whole ring.
    EXPECT_EQ(TabOrder(three),
              (std::vector<int>{res::IDOK, 1024, 1035, 1012, 1019, 1023, 1033, 1034}));
    for (int id : {1012, 1019, 1023}) {
        // The places can be reached by Tab but not changed.
        EXPECT_TRUE(ui::control<QLineEdit>(three, id)->isReadOnly());
    }
    EXPECT_TRUE(Button(three, res::IDOK)->isDefault());
}

} // namespace
