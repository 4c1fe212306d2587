/*
 * Checks merging a whole tree from the main window, and copying a selection, against four small
 * files that each call for a different outcome: copy, merge, trash and conflict. The fixture
 * writes the files under the new, old and merge roots; a test then compares the roots, queues its
 * answers to the coming messages, starts the command and reads the merge tree back from disk. The
 * answers have to be queued before the click, because the questions are put while the command
 * runs.
 */
#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>

using ui::MessageAnswer;

namespace {

namespace fs = std::filesystem;

class MergeAllTest : public MainWindowTest {
protected:
    // The data directory is moved into the test's own, so trashed files land in data/Trash there
    // and not in the user's trash.
    MergeAllTest() : m_merge(m_temp / "merge") {
        ::setenv("XDG_DATA_HOME", (m_temp / "data").c_str(), 1);
        // The merge file still equals the old one, so the new file can replace it.
        Put("/copy", "new\n", "old\n", "old\n");
        Put("/sub/merge", "1\nX\n3\n4\n", "1\n2\n3\n4\n", "1\n2\n3\nY\n");
        // Null means no file on that side: gone from new and untouched in merge, so it goes to the
        // trash.
        Put("/gone", nullptr, "old\n", "old\n");
        // All three differ in the same line, which is a conflict.
        Put("/clash", "1\n", "2\n", "3\n");
    }
    ~MergeAllTest() override { ::unsetenv("XDG_DATA_HOME"); }

    void Put(const std::string& path, const char* newBytes, const char* oldBytes,
             const char* mergeBytes) {
        const std::pair<const std::string&, const char*> sides[] = {
            {m_new, newBytes}, {m_old, oldBytes}, {m_merge, mergeBytes}};
        for (const auto& [root, bytes] : sides) {
            if (bytes != nullptr) {
                makeFile(root + path, bytes);
            }
        }
    }
    void Compare() {
        Open();
        CompareWith({m_new, m_old, m_merge});
        ASSERT_TRUE(Button(res::IDC_MERGE_ALL)->isEnabled());
    }
    // The two trees as archives: new.tgz by tar, old.zip by zip.
    void Pack() const {
        // Both archives are packed from inside their root, so a file has the same relative path as
        // in the folder. The cd happens in the shell of std::system and leaves the test's
        // directory alone.
        const std::string pack = "tar -czf '" + (m_temp / "new.tgz") + "' -C '" + m_new +
                                 "' . && cd '" + m_old + "' && zip -qr '" +
                                 (m_temp / "old.zip") + "' .";
        ASSERT_EQ(std::system(pack.c_str()), 0);
    }
    // すべてマージ…, Yes to its question, which names the counts.
    void MergeAll() {
        m_interaction.AnswerMessage(MessageAnswer::Yes);
        ClickAndWait(res::IDC_MERGE_ALL);
        ASSERT_FALSE(m_interaction.Messages().empty());
        const QString& question = m_interaction.Messages()[0].text;
        // One each for copy, merge, trash and conflict; zero for same as new, left alone and
        // failed.
        EXPECT_TRUE(question.startsWith(
            "コピー 1、マージ 1、ゴミ箱へ 1、新と同じ 0、衝突 1、そのまま 0、失敗 0\n"))
            << question.toStdString();
    }
    // The merge tree once merged whole: the copy, the merge and the trash done, the
    // conflict left.
    void ExpectMerged() const {
        EXPECT_EQ(MergeFile("/copy"), "new\n");
        EXPECT_EQ(MergeFile("/sub/merge"), "1\nX\n3\nY\n");
        EXPECT_EQ(MergeFile("/gone"), "(none)");
        EXPECT_EQ(MergeFile("/clash"), "3\n");
    }
    std::string MergeFile(const std::string& path) const {
        // The marker tells a missing file from an empty one.
        return fs::exists(m_merge + path) ? readFile(m_merge + path) : "(none)";
    }

    std::string m_merge;
};

TEST_F(MergeAllTest, AskedOnceWithTheCountsItMergesTheTreeAndSummarises) {
    Compare();
    MergeAll();
    const auto& shown = m_interaction.Messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].buttons, ui::MessageButtons::YesNo);
    EXPECT_EQ(shown[0].defaultAnswer, MessageAnswer::No);
    EXPECT_TRUE(shown[1].text.contains("/clash: 衝突が 1 個あります。そのままにしました"))
        << shown[1].text.toStdString();
    ExpectMerged();
    // The merge writes only to the merge tree, so new and old still differ in the same four files.
    EXPECT_EQ(ListCount(), 4) << "the comparison ran again";
    EXPECT_TRUE(Button(res::IDC_MERGE_ALL)->isEnabled());
}

TEST_F(MergeAllTest, NoAtTheQuestionWritesNothing) {
    Compare();
    m_interaction.AnswerMessage(MessageAnswer::No);
    ClickAndWait(res::IDC_MERGE_ALL);
    EXPECT_EQ(m_interaction.Messages().size(), 1u);
    EXPECT_EQ(MergeFile("/copy"), "old\n");
    EXPECT_EQ(MergeFile("/gone"), "old\n");
    // No trash directory was even created.
    EXPECT_FALSE(fs::exists(m_temp / "data/Trash"));
}

// Stop during the merge: the files done are new, the others as they were, all whole.
TEST_F(MergeAllTest, StopEndsTheMergeBetweenTwoFiles) {
    Compare();
    int seen = 0;
    m_dlg->onMerged = [&](const treemerge::EntryResult&, bool dryRun) {
        // The first is the conflict, which writes nothing; Stop after the copy.
        if (!dryRun && ++seen == 2) {
            EXPECT_TRUE(Button(res::IDC_STOP)->isEnabled());
            // The merge's thread is blocked in this report, so Stop is clicked before it can go on
            // to another file.
            Click(res::IDC_STOP);
        }
    };
    m_interaction.AnswerMessage(MessageAnswer::Yes);
    ClickAndWait(res::IDC_MERGE_ALL);
    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    EXPECT_TRUE(m_interaction.Messages()[1].text.startsWith("途中で中止しました。"))
        << m_interaction.Messages()[1].text.toStdString();
    int done = 0;
    for (const char* path : {"/copy", "/sub/merge", "/gone"}) {
        // Each path counts if it holds a finished result. Untouched files hold the old text, 1 2 3
        // Y, and the old text, which match none of these, so the copy alone gives 1.
        done += MergeFile(path) == "new\n" || MergeFile(path) == "1\nX\n3\nY\n" ||
                MergeFile(path) == "(none)";
    }
    EXPECT_EQ(done, 1);
}

// With archives for roots the whole merge goes as it goes from the folders.
TEST_F(MergeAllTest, ArchiveRootsMergeAsTheirFoldersDo) {
    Pack();
    Open();
    CompareWith({m_temp / "new.tgz", m_temp / "old.zip", m_merge});
    ASSERT_TRUE(Button(res::IDC_MERGE_ALL)->isEnabled());
    MergeAll();
    EXPECT_EQ(m_interaction.Messages().size(), 2u);
    ExpectMerged();
}

// The selected files of an archive root are copied out of the archive.
TEST_F(MergeAllTest, ASelectionIsCopiedOutOfAnArchiveRoot) {
    Pack();
    Open();
    CompareWith({m_temp / "new.tgz", m_temp / "old.zip", m_merge});
    List()->selectAll();
    m_interaction.AnswerMenu(QStringLiteral("選択をマージディレクトリへコピー…"));
    // The answers are queued in the order they are used: the menu, the question, then the closing
    // report.
    m_interaction.AnswerMessage(MessageAnswer::Yes);
    m_interaction.AnswerMessage(MessageAnswer::Ok);
    const QPoint row = List()->visualRect(List()->model()->index(0, 0)).center();
    QTest::mousePress(List()->viewport(), Qt::RightButton, {}, row);
    QTest::mouseRelease(List()->viewport(), Qt::RightButton, {}, row);
    // Waits for the second message, since the copy need not be over when the mouse release
    // returns.
    QTRY_COMPARE(m_interaction.Messages().size(), 2u);
    EXPECT_EQ(m_interaction.Messages()[1].text.toStdString(), "3 個のファイルをコピーしました");
    EXPECT_EQ(MergeFile("/copy"), "new\n");
    // A copy takes the new file whole: the merge file's Y is lost, and the conflict below is
    // overwritten. The file missing from new is not copied, hence 3 of the 4 selected.
    EXPECT_EQ(MergeFile("/sub/merge"), "1\nX\n3\n4\n");
    EXPECT_EQ(MergeFile("/clash"), "1\n");
    EXPECT_EQ(MergeFile("/gone"), "old\n");
}

} // namespace
