#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/main/QuitRequest.h"
#include "ui/properties/CMergePropertyDlg.h"
#include "ui/properties/CPropertyDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

// The properties dialog that opened and the inputs it was given.
struct SeenProperties {
    bool threeFiles;
    std::string relPath, newRoot, oldRoot, mergeRoot;
    std::string oldRelPath, oldSize;
};

std::string Label(QWidget& dlg, int id) {
    return qobject_cast<QLabel*>(ui::FindControl(dlg, id))->text().toStdString();
}

// Counts the right-button presses that reach a widget.
class PressCounter : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            ++presses;
        }
        // Returning false lets the event go on to its widget, so counting does not change what the
        // press does.
        return false;
    }
};

} // namespace

class PropertiesCommandTest : public MainWindowTest {
protected:
    // This is only a path: the tests never create the directory, and one case of the merge table
    // relies on that.
    PropertiesCommandTest() : m_merge(m_temp / "merge") {}

    // Compares the sample trees; with a merge text the merge box is ticked.
    void Compare(const std::optional<std::string>& mergeText) {
        MakeTrees();
        if (!m_dlg) {
            Open();
        }
        std::vector<std::string> dirs{m_new, m_old};
        if (mergeText) {
            dirs.push_back(*mergeText);
        }
        CompareWith(dirs);
        ASSERT_EQ(ListedPaths(), (std::vector<std::string>{"/sub/changed.c", "/added.txt",
                                                           "/deleted.txt"}));
    }

    // Runs act, then closes the properties dialog it opens, without a copy.
    std::optional<SeenProperties> CloseProperties(const std::function<void()>& act) {
        // Shared with the timer, which may still be pending when this returns.
        auto seen = std::make_shared<std::optional<SeenProperties>>();
        auto done = std::make_shared<bool>(false);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [seen, done, again = std::weak_ptr(poll)] {
            if (*done) {
                return;
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* three = qobject_cast<CMergePropertyDlg*>(modal)) {
                *seen = SeenProperties{true,
                                      three->m_relPath,
                                      three->m_newRoot,
                                      three->m_oldRoot,
                                      three->m_mergeRoot,
                                      three->m_oldRelPath,
                                      Label(*three, res::IDC_OLD_SIZE)};
                three->reject();
            } else if (auto* two = qobject_cast<CPropertyDlg*>(modal)) {
                *seen = SeenProperties{false,           two->m_relPath,
                                      two->m_newRoot,  two->m_oldRoot,
                                      "",              two->m_oldRelPath,
                                      Label(*two, res::IDC_OLD_SIZE)};
                two->reject();
            } else {
                QTimer::singleShot(10, [next = again.lock()] { (*next)(); });
            }
        };
        QTimer::singleShot(0, [poll] { (*poll)(); });
        act();
        // A command chosen from the menu comes from the event queue, ahead of this mark:
        // once the mark is served with no dialog open, none is coming.
        // Shared: the mark may be served after this call has returned.
        auto served = std::make_shared<bool>(false);
        QTimer::singleShot(0, [served] { *served = true; });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return seen->has_value() || (*served && !QApplication::activeModalWidget()); }));
        *done = true;
        return *seen;
    }

    // visualRect gives viewport coordinates, so the press has to be sent to the viewport and not
    // to the list itself.
    QPoint RowCenter(int row) const { return List()->visualRect(ListRow(row)).center(); }
    void RightPress(QWidget* widget, const QPoint& pos) {
        QTest::mousePress(widget, Qt::RightButton, {}, pos);
        QTest::mouseRelease(widget, Qt::RightButton, {}, pos);
    }

    std::string m_merge;
};

TEST_F(PropertiesCommandTest, RightButtonOnAnEntrySelectsItAndOpensItsMenu) {
    Compare(std::nullopt);
    PressCounter reachedList;
    List()->viewport()->installEventFilter(&reachedList);

    // Nothing selected, below the entries: the press is consumed and no menu shows.
    SelectListRow(-1);
    RightPress(List()->viewport(), QPoint(4, List()->viewport()->height() - 2));
    EXPECT_TRUE(m_interaction.Menus().empty());
    EXPECT_EQ(List()->currentIndex().row(), -1);
    EXPECT_EQ(reachedList.presses, 0);

    // On an unselected entry the entry is selected and the menu is for it.
    SelectListRow(2);
    m_interaction.AnswerMenu(QStringLiteral("プロパティ"));
    const std::optional<SeenProperties> seen =
        CloseProperties([&] { RightPress(List()->viewport(), RowCenter(0)); });
    ASSERT_EQ(m_interaction.Menus().size(), 1u);
    EXPECT_EQ(m_interaction.Menus()[0].actions, QStringList{QStringLiteral("プロパティ")});
    EXPECT_EQ(m_interaction.Menus()[0].position, List()->viewport()->mapToGlobal(RowCenter(0)));
    EXPECT_EQ(List()->currentIndex().row(), 0);
    EXPECT_EQ(reachedList.presses, 0);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->threeFiles);
    EXPECT_EQ(seen->relPath, "/sub/changed.c");

    // A dismissed menu runs nothing: no command is waiting in the event queue.
    m_interaction.AnswerMenu(QString());
    RightPress(List()->viewport(), RowCenter(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_interaction.Menus().size(), 2u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Outside the list the press goes on to the control under the cursor.
    PressCounter reachedStatus;
    Status()->installEventFilter(&reachedStatus);
    RightPress(Status(), QPoint(2, 2));
    EXPECT_EQ(reachedStatus.presses, 1);
    EXPECT_EQ(m_interaction.Menus().size(), 2u);
}

TEST_F(PropertiesCommandTest, TheMergeEntryChoosesTheDialogAndIsPromotedWhenItCloses) {
    makeFile(Settings("dirsift.ini"), "[dirsift-c]\n0= /m0\n");
    // The cases share one window and build on each other: the third puts the merge path in front
    // of " /m0", and the fourth uses " /m0" again, which moves it to the front without a second
    // copy.
    const struct {
        const char* name;
        std::optional<std::string> mergeText;
        bool threeFiles;
        std::vector<std::string> history;
    } cases[] = {
        {"merge box not ticked", std::nullopt, false, {" /m0"}},
        {"blank merge entry", "  \t", false, {" /m0"}},
        {"merge directory that does not exist yet", m_merge, true, {" " + m_merge, " /m0"}},
        {"merge directory with the history's blank", " /m0", true, {" /m0", " " + m_merge}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Compare(c.mergeText);
        SelectListRow(0);
        const std::optional<SeenProperties> seen = CloseProperties([&] { m_dlg->OnProperties(); });
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->threeFiles, c.threeFiles);
        EXPECT_EQ(seen->relPath, "/sub/changed.c");
        EXPECT_EQ(seen->newRoot, m_new);
        EXPECT_EQ(seen->oldRoot, m_old);
        if (c.threeFiles) {
            // Cuts everything before the first slash: " /m0" must reach the dialog as "/m0".
            EXPECT_EQ(seen->mergeRoot, c.mergeText->substr(c.mergeText->find('/')));
        }
        EXPECT_EQ(ComboEntries(res::IDC_MERGE_DIR), c.history);
        // The section as it must stand in the file, numbered from 0 with the newest entry first,
        // such as "0= /m0" and then "1= " with the merge path.
        std::string saved = "[dirsift-c]\n";
        for (size_t i = 0; i < c.history.size(); ++i) {
            saved += std::to_string(i) + "=" + c.history[i] + "\n";
        }
        EXPECT_NE(readFile(Settings("dirsift.ini")).find(saved), std::string::npos)
            << readFile(Settings("dirsift.ini"));
    }
}

// A moved file's properties show the old file at the path it had, in both dialogs.
TEST_F(PropertiesCommandTest, AMovedFileShowsTheOldFileAtItsOwnPath) {
    makeFile(Settings("dirsift.ini"), "[dirsift-compare]\nFindMoves=1\n");
    makeFile(m_old + "/a/f.c", "12345\n");
    makeFile(m_new + "/b/f.c", "12345\n");
    Open();
    for (const std::optional<std::string>& mergeText : {std::optional<std::string>(), {m_merge}}) {
        std::vector<std::string> dirs{m_new, m_old};
        if (mergeText) {
            dirs.push_back(*mergeText);
        }
        CompareWith(dirs);
        // No merge file at either path: missing.
        ASSERT_EQ(ListEntries(), std::vector<std::string>{mergeText ? "[移動] /a/f.c → /b/f.c  (マージ: なし)"
                                                                    : "[移動] /a/f.c → /b/f.c"});
        SelectListRow(0);
        const std::optional<SeenProperties> seen = CloseProperties([&] { m_dlg->OnProperties(); });
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->threeFiles, mergeText.has_value());
        EXPECT_EQ(seen->relPath, "/b/f.c");
        EXPECT_EQ(seen->oldRelPath, "/a/f.c");
        EXPECT_EQ(seen->oldSize, "6 byte (6.00  byte)");
    }
}

// A merge folder set after the run counts at once, as typed, without another Start.
TEST_F(PropertiesCommandTest, AMergeFolderSetAfterTheRunAppliesAtOnce) {
    Compare(std::nullopt);
    QTest::mouseClick(Control(res::IDC_USE_MERGE), Qt::LeftButton, {}, QPoint(4, 4));
    Type(res::IDC_MERGE_DIR, QString::fromStdString(m_merge));
    SelectListRow(1);
    std::optional<SeenProperties> seen = CloseProperties([&] { m_dlg->OnProperties(); });
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->threeFiles);
    EXPECT_EQ(seen->mergeRoot, m_merge);

    QTest::mouseClick(Control(res::IDC_USE_MERGE), Qt::LeftButton, {}, QPoint(4, 4));
    seen = CloseProperties([&] { m_dlg->OnProperties(); });
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->threeFiles) << "unticked";
}

// SIGTERM while a merge copy runs: the copy goes to its end, its result goes to standard
// error instead of a box nobody would close, and the program's event loop ends.
TEST_F(PropertiesCommandTest, AQuitDuringAMergeCopyWaitsForNoBox) {
    Compare(m_merge);
    SelectListRow(1);
    std::promise<void> quitSeen;
    const QMetaObject::Connection connection = QObject::connect(
        &QuitRequest::Instance(), &QuitRequest::requested, [&quitSeen] { quitSeen.set_value(); });
    const auto copyOnceOpen = [&quitSeen] {
        auto* dlg = qobject_cast<CMergePropertyDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->m_copyStep = [&](platform::MergeStep step) {
            if (step == platform::MergeStep::DataWritten) {
                ::kill(::getpid(), SIGTERM);
                quitSeen.get_future().wait();
            }
            return 0;
        };
        QTest::mouseClick(ui::control<QPushButton>(*dlg, res::IDC_COPY_TO_MERGE), Qt::LeftButton);
    };
    // As the program runs the window: its end ends the event loop.
    QObject::connect(m_dlg.get(), &QDialog::finished, qApp, [] { QCoreApplication::quit(); });
    QTimer::singleShot(0, m_dlg.get(), [this, copyOnceOpen] {
        QTimer::singleShot(0, copyOnceOpen);
        m_dlg->OnProperties();
    });
    testing::internal::CaptureStderr();
    QApplication::exec();
    const std::string standardError = testing::internal::GetCapturedStderr();
    QObject::disconnect(connection);
    ASSERT_EQ(m_interaction.Messages().size(), 2u) << "the copy's and the directory's questions";
    EXPECT_NE(standardError.find("コピーしました"), std::string::npos) << standardError;
    EXPECT_EQ(readFile(m_merge + "/added.txt"), "new\n");
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PropertiesCommandTest, WithoutSelectionNothingOpens) {
    Compare(m_merge);
    SelectListRow(-1);
    m_dlg->OnProperties();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The merge path was typed in and the box ticked, but with no dialog to close it never enters
    // the history.
    EXPECT_TRUE(ComboEntries(res::IDC_MERGE_DIR).empty());
}
