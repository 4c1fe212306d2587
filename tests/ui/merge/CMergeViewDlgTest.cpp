#include "ui/merge/CMergeViewDlg.h"
#include "tests/support/TempDir.h"
#include "ui/common/WorkController.h"
#include "tests/ui/support/ScriptedInteraction.h"
#include "ui/merge/MergeTextView.h"
#include "ui/merge/OpenMergeView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

using namespace merge3;

namespace {

// Two conflicts (b against X, f against Y1 Y2) around a change of the release alone (d),
// and lines the release added at the end; the trash in the test's own data home.
class MergeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        makeFile(m_dir / "old", "a\nb\nc\nd\ne\nf\ng\n");
        makeFile(m_dir / "new", "a\nB\nc\nD\ne\nF\ng\nend\n");
        makeFile(m_dir / "merge", "a\nX\nc\nd\ne\nY1\nY2\ng\n");
    }
    void TearDown() override {
        m_dlg.reset();
        ::unsetenv("XDG_DATA_HOME");
    }

    void Open() {
        PreparedMerge merge = PrepareMerge({m_dir / "new", m_dir / "old", m_dir / "merge"});
        ASSERT_TRUE(merge.Ready());
        m_dlg = std::make_unique<CMergeViewDlg>(std::move(merge));
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_dlg->focusWidget(), key, modifiers);
    }

    // Saves as the command does and waits for the save's end: whether the file was written.
    bool Save() {
        if (!m_dlg->OnSave()) {
            return false;
        }
        WaitForSave();
        return !m_dlg->Choices().Unsaved();
    }
    void WaitForSave() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_dlg->Work().IsRunning(); }, 60'000));
    }

    // The merged column's text at the caret.
    QString MergedAtCaret() const { return m_dlg->View()->CellText(m_dlg->View()->CaretRow(), 1); }

    TempDir m_dir;
    ScriptedInteraction m_interaction;
    std::unique_ptr<CMergeViewDlg> m_dlg;
};

TEST_F(MergeViewTest, KeysDecideConflictsUndoAndSave) {
    Open();
    EXPECT_EQ(m_dlg->HeaderText(), "衝突 2 件");
    EXPECT_EQ(MergedAtCaret(), "X") << "the caret starts on the first conflict";
    Key(Qt::Key_1, Qt::AltModifier); // the new lines
    EXPECT_EQ(MergedAtCaret(), "B");
    EXPECT_EQ(m_dlg->HeaderText(), "衝突 1 件");
    Key(Qt::Key_F8);
    EXPECT_EQ(MergedAtCaret(), "Y1");
    Key(Qt::Key_4, Qt::AltModifier); // both, the merge copy's first
    EXPECT_EQ(m_dlg->HeaderText(), "衝突 0 件");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_dlg->HeaderText(), "衝突 1 件");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(m_dlg->HeaderText(), "衝突 0 件");
    Key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(MergedAtCaret(), "B");
    Key(Qt::Key_S, Qt::ControlModifier);
    WaitForSave();
    EXPECT_TRUE(m_interaction.Messages().empty()) << "nothing is left to ask about";
    EXPECT_EQ(readFile(m_dir / "merge"), "a\nB\nc\nD\ne\nY1\nY2\nF\ng\nend\n");
    EXPECT_EQ(readFile(m_dir / "data/Trash/files/merge"), "a\nX\nc\nd\ne\nY1\nY2\ng\n");
    EXPECT_FALSE(m_dlg->Choices().Unsaved());
    m_dlg->close();
    EXPECT_FALSE(m_dlg->isVisible()) << "closes without a question once saved";
}

// Conflicts left open are written as --merge3 writes them, once the user agreed.
TEST_F(MergeViewTest, SavingWithOpenConflictsAsksFirst) {
    Open();
    Key(Qt::Key_2, Qt::AltModifier); // keeps the merge copy's X
    m_interaction.AnswerMessage(ui::MessageAnswer::No);
    EXPECT_FALSE(Save());
    ASSERT_EQ(m_interaction.Messages().size(), 1u);
    EXPECT_EQ(
        m_interaction.Messages()[0].text,
        "衝突が 1 件残っています。衝突の部分は両方の行を印で囲んで保存します。よろしいですか");
    EXPECT_EQ(m_interaction.Messages()[0].defaultAnswer, ui::MessageAnswer::No);
    EXPECT_EQ(readFile(m_dir / "merge"), "a\nX\nc\nd\ne\nY1\nY2\ng\n");
    m_interaction.AnswerMessage(ui::MessageAnswer::Yes);
    EXPECT_TRUE(Save());
    EXPECT_EQ(readFile(m_dir / "merge"),
              "a\nX\nc\nD\ne\n<<<<<<< " + (m_dir / "merge") + "\nY1\nY2\n||||||| " +
                  (m_dir / "old") + "\nf\n=======\nF\n>>>>>>> " + (m_dir / "new") + "\ng\nend\n");
}

// Where no trash takes the merge copy's old bytes the user decides; No keeps the file.
TEST_F(MergeViewTest, WhenNoTrashTakesTheOldFileTheUserIsAsked) {
    makeFile(m_dir / "blocked", "a file where the home trash would go");
    ::setenv("XDG_DATA_HOME", (m_dir / "blocked").c_str(), 1);
    Open();
    Key(Qt::Key_1, Qt::AltModifier);
    Key(Qt::Key_F8);
    Key(Qt::Key_1, Qt::AltModifier);
    m_interaction.AnswerMessage(ui::MessageAnswer::No);
    EXPECT_FALSE(Save());
    ASSERT_EQ(m_interaction.Messages().size(), 1u);
    EXPECT_EQ(m_interaction.Messages()[0].defaultAnswer, ui::MessageAnswer::No);
    EXPECT_EQ(readFile(m_dir / "merge"), "a\nX\nc\nd\ne\nY1\nY2\ng\n");
    EXPECT_TRUE(m_dlg->Choices().Unsaved());
    EXPECT_TRUE(m_dlg->isEnabled()) << "the window takes commands again";
    m_interaction.AnswerMessage(ui::MessageAnswer::Yes);
    EXPECT_TRUE(Save());
    EXPECT_EQ(readFile(m_dir / "merge"), "a\nB\nc\nD\ne\nF\ng\nend\n");
}

// What another program wrote into the merge file after the view read it is not lost.
TEST_F(MergeViewTest, AMergeFileChangedSinceItWasReadIsKept) {
    Open();
    Key(Qt::Key_1, Qt::AltModifier);
    Key(Qt::Key_S, Qt::ControlModifier);
    WaitForSave();
    const std::string saved = readFile(m_dir / "merge");
    makeFile(m_dir / "merge", "edited elsewhere\n");
    Key(Qt::Key_F8);
    Key(Qt::Key_1, Qt::AltModifier);
    m_interaction.AnswerMessage(ui::MessageAnswer::Yes);
    EXPECT_FALSE(Save());
    EXPECT_EQ(m_interaction.Messages().back().text,
              "マージファイルが読み込みの後で変更されました。保存していません");
    EXPECT_EQ(readFile(m_dir / "merge"), "edited elsewhere\n");
    EXPECT_NE(saved, "edited elsewhere\n");
}

TEST_F(MergeViewTest, ClosingWithUnsavedChoicesAsks) {
    Open();
    Key(Qt::Key_3, Qt::AltModifier);
    m_interaction.AnswerMessage(ui::MessageAnswer::Cancel);
    m_dlg->close();
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_interaction.Messages().back().text, "選んだ内容が保存されていません。保存しますか");
    m_interaction.AnswerMessage(ui::MessageAnswer::No);
    m_dlg->close();
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(readFile(m_dir / "merge"), "a\nX\nc\nd\ne\nY1\nY2\ng\n") << "nothing written";
}

// Yes at the close's question starts the save and the window goes once the file is
// written; meanwhile it takes no command, and a second save starts nothing.
TEST_F(MergeViewTest, YesAtTheClosesQuestionClosesOnceTheFileIsWritten) {
    Open();
    Key(Qt::Key_1, Qt::AltModifier);
    Key(Qt::Key_F8);
    Key(Qt::Key_1, Qt::AltModifier);
    m_interaction.AnswerMessage(ui::MessageAnswer::Yes);
    m_dlg->close();
    EXPECT_TRUE(m_dlg->Work().IsRunning());
    EXPECT_FALSE(m_dlg->isEnabled());
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_FALSE(m_dlg->OnSave());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_dlg->isVisible(); }, 60'000));
    EXPECT_EQ(readFile(m_dir / "merge"), "a\nB\nc\nD\ne\nF\ng\nend\n");
    EXPECT_EQ(m_interaction.Messages().size(), 1u);
}

// Each column numbers its own file's lines; the merged column numbers the merged text as
// the choices make it, so taking both sides of a conflict renumbers the lines after it.
TEST_F(MergeViewTest, EachColumnNumbersItsLines) {
    Open();
    const mergeview::MergeTextView* view = m_dlg->View();
    const auto numbers = [view](int column) {
        std::vector<uint32_t> found;
        for (uint32_t row = 0; row < view->Rows().size(); ++row) {
            found.push_back(view->LineNumber(row, column));
        }
        return found;
    };
    const auto lastOf = [](const std::vector<uint32_t>& found) {
        return *std::max_element(found.begin(), found.end());
    };
    EXPECT_EQ(lastOf(numbers(0)), 8u) << "the new file's eight lines";
    EXPECT_EQ(lastOf(numbers(2)), 7u);
    const uint32_t before = lastOf(numbers(1));
    Key(Qt::Key_3, Qt::AltModifier); // both sides of b against X: one line more
    const std::vector<uint32_t> merged = numbers(1);
    EXPECT_EQ(lastOf(merged), before + 1);
    std::vector<uint32_t> shown;
    std::copy_if(merged.begin(), merged.end(), std::back_inserter(shown),
                 [](uint32_t n) { return n != 0; });
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], i + 1) << "room takes no number";
    }
}

// Each heading spans its column as painted, the lines between the columns at its edges,
// in a wide window and in a short one, where the scroll bar takes part of the width.
TEST_F(MergeViewTest, EachHeadingSpansItsColumn) {
    Open();
    Key(Qt::Key_Home); // the caret's frame away from the bottom row
    QWidget* text = m_dlg->View()->viewport();
    for (const QSize size : {QSize(1200, 700), QSize(601, 160)}) {
        SCOPED_TRACE(size.width());
        m_dlg->resize(size);
        QApplication::processEvents();
        ASSERT_EQ(m_dlg->View()->verticalScrollBar()->isVisible(), size.height() < 300);
        QImage image(text->size(), QImage::Format_RGB32);
        text->render(&image);
        std::vector<int> dividers;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, image.height() - 1) == QColor(Qt::gray).rgb()) {
                dividers.push_back(x);
            }
        }
        ASSERT_EQ(dividers.size(), 2u);
        const std::vector<int> edges = {0, dividers[0], dividers[1], text->width()};
        for (int column = 0; column < 3; ++column) {
            const QLabel* heading = m_dlg->View()->Heading(column);
            ASSERT_TRUE(heading->isVisible());
            const QPoint at = heading->mapTo(m_dlg.get(), QPoint(0, 0)) -
                              text->mapTo(m_dlg.get(), QPoint(0, 0));
            EXPECT_EQ(at.x(), edges[column]) << column;
            EXPECT_EQ(at.x() + heading->width(), edges[column + 1]) << column;
            EXPECT_EQ(at.y() + heading->height(), 0) << "right above the text";
        }
    }
    EXPECT_EQ(m_dlg->View()->Heading(1)->text(), "マージファイル");
}

// Opened from the properties dialog: what cannot be merged is said, no window opens.
TEST_F(MergeViewTest, FilesThatCannotBeMergedAreSaid) {
    makeFile(m_dir / "binary", std::string("a\0b\n", 5));
    ui::WorkController work;
    for (const MergePaths& paths : {MergePaths{m_dir / "new", m_dir / "binary", m_dir / "merge"},
                                    MergePaths{m_dir / "new", m_dir / "old", m_dir / "missing"}}) {
        mergeview::OpenMergeView(nullptr, work, paths);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !work.IsRunning(); }, 60'000));
    }
    ASSERT_EQ(m_interaction.Messages().size(), 2u);
    EXPECT_EQ(m_interaction.Messages()[0].text,
              QString::fromStdString("バイナリファイルはマージできません: " + (m_dir / "binary")));
    EXPECT_TRUE(m_interaction.Messages()[1].text.startsWith(
        QString::fromStdString("ファイルを読めません: " + (m_dir / "missing") + " (")))
        << m_interaction.Messages()[1].text.toStdString();
    EXPECT_EQ(m_interaction.Messages()[1].icon, ui::MessageIcon::Error);
}

} // namespace

namespace {

// Opened above a dialog: the opener returns while the files are read, the dialog disabled
// and nothing else started on its work; the view then opens above it, and the dialog is
// enabled again. A dialog closed while the files are read gets no view.
TEST_F(MergeViewTest, TheViewOpensAboveItsParentOnceTheFilesAreRead) {
    const MergePaths paths{m_dir / "new", m_dir / "old", m_dir / "merge"};
    for (const bool closedMeanwhile : {false, true}) {
        SCOPED_TRACE(closedMeanwhile ? "closed meanwhile" : "open");
        QDialog parent;
        parent.show();
        ui::WorkController work;
        mergeview::OpenMergeView(&parent, work, paths);
        EXPECT_TRUE(work.IsRunning());
        EXPECT_FALSE(parent.isEnabled());
        mergeview::OpenMergeView(&parent, work, {m_dir / "new", m_dir / "old", m_dir / "none"});
        if (closedMeanwhile) {
            parent.close();
        }
        std::optional<std::string> viewedMerge;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* view = qobject_cast<CMergeViewDlg*>(QApplication::activeModalWidget())) {
                viewedMerge = view->parentWidget() == &parent ? "above the parent" : "elsewhere";
                view->close();
            }
        });
        poll.start(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !work.IsRunning(); }, 60'000));
        EXPECT_TRUE(parent.isEnabled());
        EXPECT_EQ(viewedMerge, closedMeanwhile ? std::nullopt
                                               : std::optional<std::string>("above the parent"));
        EXPECT_TRUE(m_interaction.Messages().empty()) << "the second opening read nothing";
    }
}

// The new and old files may be members of archives (a run's archive roots): the view
// reads them out of the archives.
TEST_F(MergeViewTest, MembersOfArchivesAreMerged) {
    const std::string dir = m_dir.Path();
    ASSERT_EQ(std::system(("cd '" + dir + "' && tar -czf new.tgz new && zip -q old.zip old").c_str()),
              0);
    ui::WorkController work;
    mergeview::OpenMergeView(nullptr, work,
                             {dir + "/new.tgz/new", dir + "/old.zip/old", dir + "/merge"});
    std::optional<QString> header;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* view = qobject_cast<CMergeViewDlg*>(QApplication::activeModalWidget())) {
            header = view->HeaderText();
            view->close();
        }
    });
    poll.start(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !work.IsRunning(); }, 60'000));
    EXPECT_TRUE(m_interaction.Messages().empty())
        << m_interaction.Messages().front().text.toStdString();
    ASSERT_TRUE(header);
    Open();
    EXPECT_EQ(*header, m_dlg->HeaderText()) << "as the files of the disk merge";
}

} // namespace
