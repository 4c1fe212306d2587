#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/TextConversion.h"
#include "ui/viewer/CDiffViewDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <filesystem>
#include <future>

using namespace engine;

class ResultViewsTest : public MainWindowTest {
protected:
    // The sample trees with a folder of added files below a changed one and a folder the
    // new tree lacks.
    void Compare() {
        MakeTrees();
        makeFile(m_new + "/sub/deep/more.c", "more\n");
        makeFile(m_old + "/gone/x.c", "x\n");
        Open();
        Type(res::IDC_NEW_DIR, QString::fromStdString(m_new));
        Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
        ClickAndWait(res::IDC_START);
    }

    QTreeView* Tree() const { return m_dlg->findChild<QTreeView*>(QStringLiteral("resultTree")); }

    // The first row whose text begins with text.
    QModelIndex TreeRow(const std::string& text, const QModelIndex& parent = {}) const {
        QAbstractItemModel& model = *Tree()->model();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (ui::TextBytes(index.data().toString()).starts_with(text)) {
                return index;
            }
        }
        return {};
    }

    std::vector<std::string> TreeTexts(const QModelIndex& parent = {}) const {
        std::vector<std::string> texts;
        QAbstractItemModel& model = *Tree()->model();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            texts.push_back(ui::TextBytes(model.index(row, 0, parent).data().toString()));
        }
        return texts;
    }

    void ClickOn(QAbstractItemView& view, const QModelIndex& index) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
    }

    QToolButton* Toggle(const std::string& text) const {
        for (QToolButton* toggle : Control(res::IDC_RESULT_FILTERS)->findChildren<QToolButton*>()) {
            if (ui::TextBytes(toggle->text()) == text) {
                return toggle;
            }
        }
        return nullptr;
    }
};

// The tree shows each folder once with the counts below it, a folder one tree lacks marked;
// the first level is open, Left and Right close and open a folder; the choice of view is
// kept for the next window.
TEST_F(ResultViewsTest, TheTreeRollsUpFoldersAndOpensByKeys) {
    Compare();
    QPushButton* viewSwitch = Button(res::IDC_TREE_VIEW);
    EXPECT_EQ(viewSwitch->text(), "ツリー表示(&V)");
    EXPECT_FALSE(Tree()->isVisibleTo(m_dlg.get()));
    Click(res::IDC_TREE_VIEW);
    ASSERT_TRUE(Tree()->isVisibleTo(m_dlg.get()));
    EXPECT_FALSE(List()->isVisibleTo(m_dlg.get()));
    EXPECT_EQ(viewSwitch->text(), "リスト表示(&V)");
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"gone/ (旧のみ) 1 削除",
                                                     "sub/ 1 変更 1 追加", "[追加] added.txt",
                                                     "[削除] deleted.txt"}));
    const QModelIndex sub = TreeRow("sub/ 1 変更 1 追加");
    ASSERT_TRUE(Tree()->isExpanded(sub)) << "the first level is open after a run";
    EXPECT_EQ(TreeTexts(sub),
              (std::vector<std::string>{"deep/ (新のみ) 1 追加", "[変更] changed.c"}));
    EXPECT_FALSE(Tree()->isExpanded(TreeRow("deep/ (新のみ) 1 追加", sub)));

    ClickOn(*Tree(), sub);
    QTest::keyClick(Tree(), Qt::Key_Left);
    EXPECT_FALSE(Tree()->isExpanded(sub));
    QTest::keyClick(Tree(), Qt::Key_Right);
    EXPECT_TRUE(Tree()->isExpanded(sub));

    m_dlg.reset();
    Open();
    EXPECT_TRUE(Tree()->isVisibleTo(m_dlg.get())) << "the view is kept";
}

// The file selected in one view is the one selected in the other; a folder is no file
// for the commands on an entry; Return on a file of the tree opens the viewer on it.
TEST_F(ResultViewsTest, TheSelectionSurvivesASwitchAndTheTreeOpensTheViewer) {
    Compare();
    SelectListRow(0);
    ASSERT_EQ(m_dlg->SelectedResult()->relPath, "/sub/changed.c");
    Click(res::IDC_TREE_VIEW);
    EXPECT_EQ(m_dlg->SelectedResult()->relPath, "/sub/changed.c");
    EXPECT_EQ(ui::TextBytes(Tree()->currentIndex().data().toString()), "[変更] changed.c");

    ClickOn(*Tree(), TreeRow("gone/ (旧のみ) 1 削除"));
    EXPECT_FALSE(m_dlg->SelectedResult()) << "a folder is selected";
    ClickOn(*Tree(), TreeRow("[削除] deleted.txt"));
    Click(res::IDC_TREE_VIEW);
    ASSERT_TRUE(m_dlg->SelectedResult());
    EXPECT_EQ(m_dlg->SelectedResult()->relPath, "/deleted.txt");
    EXPECT_EQ(List()->currentIndex().row(), 3);

    Click(res::IDC_TREE_VIEW);
    ClickOn(*Tree(), TreeRow("[追加] added.txt"));
    std::string viewed;
    std::function<void()> poll = [&] {
        if (auto* viewer = qobject_cast<CDiffViewDlg*>(QApplication::activeModalWidget())) {
            viewed = viewer->m_relPath;
            viewer->reject();
            return;
        }
        QTimer::singleShot(10, poll);
    };
    QTimer::singleShot(0, poll);
    QTest::keyClick(Tree(), Qt::Key_Return);
    EXPECT_EQ(viewed, "/added.txt");
}

// A toggle per group present with its count; turning one off, or typing a pattern into
// the name field, changes what both views show and keeps the report whole.
TEST_F(ResultViewsTest, FiltersChangeTheViewsAndNotTheReport) {
    Compare();
    ASSERT_NE(Toggle("変更 1"), nullptr);
    ASSERT_NE(Toggle("追加 2"), nullptr);
    ASSERT_NE(Toggle("削除 2"), nullptr);
    EXPECT_EQ(Toggle("不可 0"), nullptr) << "no toggle for a group the result lacks";

    QTest::mouseClick(Toggle("削除 2"), Qt::LeftButton);
    EXPECT_EQ(ListedPaths(),
              (std::vector<std::string>{"/sub/changed.c", "/added.txt", "/sub/deep/more.c"}));
    auto* name = qobject_cast<QLineEdit*>(Control(res::IDC_NAME_FILTER));
    QTest::keyClicks(name, "*.c");
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{"/sub/changed.c", "/sub/deep/more.c"}));
    Click(res::IDC_TREE_VIEW);
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"sub/ 1 変更 1 追加"}));

    Click(res::IDC_REPORT);
    const std::string report = readFile(m_dlg->m_reportFile);
    EXPECT_NE(report.find("/gone/x.c"), std::string::npos) << report;
    EXPECT_NE(report.find("/added.txt"), std::string::npos) << report;

    QTest::mouseClick(Toggle("削除 2"), Qt::LeftButton);
    name->clear();
    QTest::keyClicks(name, "x.");
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"gone/ (旧のみ) 1 削除"}));
}

// With a merge folder, a folder of the tree and a file added to the selection by Ctrl are
// copied after one question; a file that cannot be copied in the middle is named with its
// reason, the others are copied.
TEST_F(ResultViewsTest, SeveralFilesAreCopiedToTheMergeFolderAtOnce) {
    MakeTrees();
    makeFile(m_new + "/sub/deep/more.c", "more\n");
    const std::string merge = m_temp / "merge";
    makeDir(merge + "/added.txt"); // a folder where the added file would go
    Open();
    Type(res::IDC_NEW_DIR, QString::fromStdString(m_new));
    Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
    QTest::mouseClick(Control(res::IDC_USE_MERGE), Qt::LeftButton, {}, QPoint(5, 5));
    Type(res::IDC_MERGE_DIR, QString::fromStdString(merge));
    ClickAndWait(res::IDC_START);
    Click(res::IDC_TREE_VIEW);
    const QModelIndex sub = TreeRow("sub/ 1 変更 1 追加");
    ASSERT_TRUE(sub.isValid()) << ::testing::PrintToString(TreeTexts());
    ClickOn(*Tree(), sub);
    const QModelIndex added = TreeRow("[追加] added.txt  (マージ: ");
    ASSERT_TRUE(added.isValid()) << ::testing::PrintToString(TreeTexts());
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      Tree()->visualRect(added).center());

    m_interaction.AnswerMenu(QStringLiteral("選択をマージディレクトリへコピー…"));
    m_interaction.AnswerMessage(ui::MessageAnswer::Yes);
    m_interaction.AnswerMessage(ui::MessageAnswer::Ok);
    QTest::mousePress(Tree()->viewport(), Qt::RightButton, {}, Tree()->visualRect(sub).center());
    QTest::mouseRelease(Tree()->viewport(), Qt::RightButton, {}, Tree()->visualRect(sub).center());
    ASSERT_EQ(m_interaction.Menus().size(), 1u);
    EXPECT_EQ(m_interaction.Menus()[0].actions,
              (QStringList{QStringLiteral("プロパティ"), QStringLiteral("選択をマージディレクトリへコピー…")}));
    EXPECT_EQ(Tree()->selectionModel()->selectedIndexes().size(), 2) << "the selection is kept";
    QTRY_COMPARE(m_interaction.Messages().size(), 2u);
    const QString question = m_interaction.Messages()[0].text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("3 個のファイル ("))) << question.toStdString();
    const QString summary = m_interaction.Messages()[1].text;
    EXPECT_TRUE(summary.startsWith(QStringLiteral("2 個のファイルをコピーしました"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("/added.txt: "))) << summary.toStdString();
    EXPECT_EQ(readFile(merge + "/sub/changed.c"), "int a = 2;\n");
    EXPECT_EQ(readFile(merge + "/sub/deep/more.c"), "more\n");
}

// The copy of several files runs while the window waits under its progress: held in its
// first file, a second copy and a Start make nothing; Stop ends it after that file, and a
// close waits for that file and then closes without a summary nobody would read.
TEST_F(ResultViewsTest, TheCopyOfSeveralFilesRunsAfterTheCommandHasReturned) {
    enum class During { Stop, Close };
    for (During action : {During::Stop, During::Close}) {
        SCOPED_TRACE(action == During::Stop ? "stop" : "close");
        MakeTrees();
        const std::string merge = m_temp / "merge";
        std::filesystem::remove_all(merge);
        TestCompareDlg& dlg = Open();
        ASSERT_TRUE(CompareWith({m_new, m_old, merge}));
        const size_t shown = m_interaction.Messages().size();
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        dlg.onBatchStep = [released](platform::MergeStep step) {
            if (step == platform::MergeStep::DataWritten) {
                released.wait();
            }
            return 0;
        };
        const int runs = dlg.runsMade;
        m_interaction.AnswerMessage(ui::MessageAnswer::Yes);
        dlg.OnCopySelectionToMerge();
        EXPECT_TRUE(dlg.Work().IsRunning());
        auto* progress = dlg.findChild<QProgressDialog*>(QStringLiteral("batchCopyProgress"));
        EXPECT_TRUE(progress != nullptr && progress->isVisible());
        dlg.OnCopySelectionToMerge();
        dlg.OnStart();
        EXPECT_EQ(m_interaction.Messages().size(), shown + 1) << "no second question";
        EXPECT_EQ(dlg.runsMade, runs);
        if (action == During::Stop && progress != nullptr) {
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        } else {
            dlg.close();
            EXPECT_TRUE(dlg.isVisible()) << "the close waits for the file being copied";
        }
        release.set_value();
        WaitForWork();
        EXPECT_EQ(readFile(merge + "/sub/changed.c"), "int a = 2;\n");
        EXPECT_FALSE(std::filesystem::exists(merge + "/added.txt")) << "not reached";
        EXPECT_EQ(dlg.findChild<QProgressDialog*>(), nullptr);
        if (action == During::Stop) {
            ASSERT_EQ(m_interaction.Messages().size(), shown + 2);
            EXPECT_EQ(m_interaction.Messages()[shown + 1].text,
                      "1 個のファイルをコピーしました\n中止しました: 1 個はコピーしていません");
            EXPECT_TRUE(dlg.isVisible());
        } else {
            EXPECT_EQ(m_interaction.Messages().size(), shown + 1);
            EXPECT_FALSE(dlg.isVisible());
        }
    }
}
