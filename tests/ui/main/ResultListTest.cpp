#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"
#include "ui/common/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <map>

using namespace engine;

class ResultListTest : public MainWindowTest {
protected:
    void Run() {
        Type(res::IDC_NEW_DIR, QString::fromStdString(m_new));
        Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
        ClickAndWait(res::IDC_START);
    }

    std::optional<ResultEntry> SelectRow(int row) {
        SelectListRow(row);
        return m_dlg->SelectedResult();
    }
};

TEST_F(ResultListTest, EntriesCarryTheirKindAndPathBytes) {
    MakeTrees();
    Open();
    EXPECT_FALSE(m_dlg->SelectedResult()) << "nothing listed, nothing selected";
    Run();
    ASSERT_EQ(ListEntries(), (std::vector<std::string>{"[変更] /sub/changed.c", "[追加] /added.txt",
                                                       "[削除] /deleted.txt"}));
    const std::pair<ResultKind, std::string> expected[] = {{ResultKind::Changed, "/sub/changed.c"},
                                                           {ResultKind::Added, "/added.txt"},
                                                           {ResultKind::Deleted, "/deleted.txt"}};
    for (int row = 0; row < 3; ++row) {
        const std::optional<ResultEntry> entry = SelectRow(row);
        ASSERT_TRUE(entry) << row;
        EXPECT_EQ(entry->kind, expected[row].first) << row;
        EXPECT_EQ(entry->relPath, expected[row].second) << row;
    }
}

TEST_F(ResultListTest, NamesThatAreNotUtf8AreShownDecodedAndKeptAsBytes) {
    const std::string shiftJis = "/\x93\xfa\x96\x7b.txt"; // 日本.txt written on Windows
    const std::string undecodable = "/bad\xff\xfe.txt";
    makeFile(m_new + shiftJis, "x");
    makeFile(m_new + undecodable, "x");
    makeFile(m_old + "/keep", "x");
    Open();
    Run();
    // The walk lists in directory order; each shown text must lead to its own bytes.
    std::map<QString, std::string> pathByText;
    for (int row = 0; row < ListCount(); ++row) {
        pathByText[ListRow(row).data().toString()] = SelectRow(row)->relPath;
    }
    EXPECT_EQ(pathByText, (std::map<QString, std::string>{
                              {QStringLiteral("[追加] /bad\\xff\\xfe.txt"), undecodable},
                              {QStringLiteral("[追加] /日本.txt"), shiftJis},
                              {QStringLiteral("[削除] /keep"), "/keep"}}));
    Click(res::IDC_REPORT);
    EXPECT_NE(readFile(Settings("Result.txt")).find("\n" + shiftJis + "\n"), std::string::npos)
        << "the report keeps the bytes";
}

// A folder that the run cannot enter (here beyond PATH_MAX, which stops root too) is
// listed as unreadable, its path ending in "/".
TEST_F(ResultListTest, AFolderThatCannotBeEnteredIsListedUnreadable) {
    makeFile(m_new + "/a", "1");
    makeFile(m_old + "/a", "1");
    const TooDeepDirectory deep(m_new);
    Open();
    Run();
    ASSERT_EQ(ListCount(), 1);
    const std::optional<ResultEntry> entry = SelectRow(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kind, ResultKind::Unreadable);
    EXPECT_EQ(entry->relPath, deep.Relative() + "/");
}

// A right-to-left override would show rlo-<U+202E>txt.exe as "rlo-exe.txt", a line feed
// would make one entry look like two: shown escaped, kept as bytes for the commands, and
// in Result.txt quoted as git quotes them, so that cat shows them as harmless.
TEST_F(ResultListTest, ControlsInNamesShowEscapedAndTheBytesStay) {
    const std::string rlo = "/rlo-\u202Etxt.exe";
    const std::string lineFeed = "/x\n/passwd";
    makeFile(m_new + rlo, "x");
    makeFile(m_new + lineFeed, "x");
    makeDir(m_old);
    Open();
    Run();
    std::map<QString, std::string> pathByText;
    for (int row = 0; row < ListCount(); ++row) {
        pathByText[ListRow(row).data().toString()] = SelectRow(row)->relPath;
    }
    EXPECT_EQ(pathByText,
              (std::map<QString, std::string>{{QStringLiteral("[追加] /rlo-\\u202Etxt.exe"), rlo},
                                              {QStringLiteral("[追加] /x\\n/passwd"), lineFeed}}));
    Click(res::IDC_REPORT);
    const std::string report = readFile(Settings("Result.txt"));
    EXPECT_NE(report.find("\n\"/rlo-\\342\\200\\256txt.exe\"\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\n\"/x\\n/passwd\"\n"), std::string::npos) << report;
}

// The dialog's Japanese font draws a backslash as a yen sign, which would hide a name's
// own backslash; the list keeps the dialog's size and its Japanese glyphs.
TEST_F(ResultListTest, BackslashesInNamesShowAsBackslashes) {
    makeFile(m_new + "/a\\b.txt", "x");
    makeDir(m_old);
    Open();
    Run();
    ASSERT_EQ(ListEntries(), std::vector<std::string>{"[追加] /a\\b.txt"});
    const QFont font = List()->font();
    EXPECT_TRUE(ui::DrawsBackslash(font));
    EXPECT_EQ(font.pointSize(), m_dlg->font().pointSize());
    EXPECT_EQ(font.families().mid(1), m_dlg->font().families());
}

// Among many entries with more characters, the widest is one of fewer but wider ones: the
// scroll bar must still reach its end, and that of the long one.
TEST_F(ResultListTest, LongPathsScrollAndShowInFullInTheirTooltip) {
    const std::string longPath =
        "/lib/" + std::string(60, 'p') + "/diagnosticMessages.generated.json";
    std::string widePath = "/";
    for (int i = 0; i < 70; ++i) {
        widePath += "漢";
    }
    makeFile(m_new + longPath, "x");
    makeFile(m_new + widePath, "x");
    for (int i = 0; i < 100; ++i) {
        makeFile(m_new + "/many/" + std::to_string(i) + std::string(120, 'i'), "x");
    }
    makeFile(m_old + "/short", "x");
    Open();
    Run();
    QApplication::processEvents();
    std::map<QString, QModelIndex> rowByText;
    for (int row = 0; row < ListCount(); ++row) {
        rowByText[ListRow(row).data().toString()] = ListRow(row);
    }
    QScrollBar* bar = List()->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
    // Scrolled to its end, each entry's last characters are inside the list.
    bar->setValue(bar->maximum());
    for (const std::string& path : {longPath, widePath}) {
        const QString text = QString::fromStdString("[追加] " + path);
        ASSERT_EQ(rowByText.count(text), 1u) << path;
        const QModelIndex item = rowByText[text];
        EXPECT_EQ(item.data(Qt::ToolTipRole).toString(), text);
        const int textWidth = List()->fontMetrics().horizontalAdvance(text);
        EXPECT_GE(List()->visualRect(item).width(), textWidth) << path;
        EXPECT_LE(List()->visualRect(item).left() + textWidth, List()->viewport()->width()) << path;
    }
}

TEST_F(ResultListTest, ShortEntriesNeedNoScrollBar) {
    MakeTrees();
    Open();
    Run();
    QApplication::processEvents();
    EXPECT_FALSE(List()->horizontalScrollBar()->isVisible());
}

TEST_F(ResultListTest, AReportTheDesktopCannotOpenIsNamedInAnErrorBox) {
    MakeTrees();
    Open();
    Run();
    m_interaction.SetOpenResult(false);
    Click(res::IDC_REPORT);
    ASSERT_EQ(m_interaction.Messages().size(), 1u);
    EXPECT_EQ(
        m_interaction.Messages()[0].text,
        QString::fromStdString("レポートを開けません: " + Settings("Result.txt") + "\nno opener"));
    EXPECT_EQ(m_interaction.Messages()[0].caption, "DirSift");
}

// The check box "行末の違いを無視" makes text files that differ only in their line ends
// the same from the next Start on, and the next window starts with it as it was left.
TEST_F(ResultListTest, IgnoringLineEndsIsAChoiceKeptInTheSettings) {
    makeFile(m_new + "/crlf.txt", "a\r\nb\r\n");
    makeFile(m_old + "/crlf.txt", "a\nb\n");
    makeFile(m_new + "/other.txt", "a\r\n");
    makeFile(m_old + "/other.txt", "b\n");
    Open();
    auto* box = qobject_cast<QCheckBox*>(Control(res::IDC_IGNORE_LINE_ENDS));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    Run();
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"[変更] /crlf.txt", "[変更] /other.txt"}));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
    ClickAndWait(res::IDC_START);
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"[変更] /other.txt"}));
    m_dlg.reset();
    Open();
    EXPECT_TRUE(qobject_cast<QCheckBox*>(Control(res::IDC_IGNORE_LINE_ENDS))->isChecked());
}

// With the merge box ticked, each entry says what the merge folder holds for it, and
// "新と同じを隠す" leaves out those it holds as the new file, without a new run.
TEST_F(ResultListTest, EntriesShowTheirMergeStateAndTheTakenOnesCanBeHidden) {
    MakeTrees();
    const std::string merge = m_temp / "merge";
    makeFile(merge + "/sub/changed.c", "int a = 1;\n");
    makeFile(merge + "/added.txt", "new\n");
    makeFile(merge + "/deleted.txt", "mine\n");
    Open();
    auto* hide = qobject_cast<QCheckBox*>(Control(res::IDC_HIDE_TAKEN));
    ASSERT_NE(hide, nullptr);
    Run();
    EXPECT_FALSE(hide->isEnabled()) << "no merge folder, no states";
    QTest::mouseClick(Control(res::IDC_USE_MERGE), Qt::LeftButton, {}, QPoint(5, 5));
    Type(res::IDC_MERGE_DIR, QString::fromStdString(merge));
    ClickAndWait(res::IDC_START);
    EXPECT_EQ(ListEntries(),
              (std::vector<std::string>{"[変更] /sub/changed.c  (マージ: 旧と同じ)",
                                        "[追加] /added.txt  (マージ: 新と同じ)",
                                        "[削除] /deleted.txt  (マージ: 新旧と異なる)"}));
    ASSERT_TRUE(hide->isEnabled());
    QTest::mouseClick(hide, Qt::LeftButton, {}, QPoint(4, hide->height() / 2));
    EXPECT_EQ(ListedPaths(), (std::vector<std::string>{"/sub/changed.c", "/deleted.txt"}));
    EXPECT_EQ(SelectRow(1)->merge, MergeFact{MergeState::Both}) << "the entry keeps its state";
    QTest::mouseClick(hide, Qt::LeftButton, {}, QPoint(4, hide->height() / 2));
    EXPECT_EQ(ListCount(), 3);
    // The filter of the merge state "新と同じ" is the same choice.
    QToolButton* taken = nullptr;
    for (QToolButton* toggle : Control(res::IDC_RESULT_FILTERS)->findChildren<QToolButton*>()) {
        if (toggle->text() == QStringLiteral("新と同じ 1")) {
            taken = toggle;
        }
    }
    ASSERT_NE(taken, nullptr);
    QTest::mouseClick(taken, Qt::LeftButton);
    EXPECT_TRUE(hide->isChecked());
    EXPECT_EQ(ListCount(), 2);
}

// A merge folder inside the new or the old folder is refused before anything runs.
TEST_F(ResultListTest, AMergeFolderInsideACompareFolderIsRefused) {
    MakeTrees();
    Open();
    Run();
    QTest::mouseClick(Control(res::IDC_USE_MERGE), Qt::LeftButton, {}, QPoint(5, 5));
    Type(res::IDC_MERGE_DIR, QString::fromStdString(m_new + "/sub"));
    ClickAndWait(res::IDC_START);
    ASSERT_EQ(m_interaction.Messages().size(), 1u);
    EXPECT_EQ(m_interaction.Messages()[0].text,
              "マージディレクトリが新旧ディレクトリと同じか、その中にあります");
    EXPECT_EQ(ListCount(), 3) << "the last run's entries stay";
}
