#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/properties/CPropertyDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <map>

using namespace engine;

namespace {

// The geometry of every control of a window with a resource number, by number (the
// labels, which share -1, are left out).
std::map<int, QRect> Geometries(const QWidget& dialog) {
    std::map<int, QRect> geometries;
    for (const QWidget* widget : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant id = widget->property(ui::kResourceIdProperty);
        if (id.isValid() && id.toInt() != res::IDC_STATIC) {
            geometries[id.toInt()] = widget->geometry();
        }
    }
    return geometries;
}

} // namespace

// The template's size is the smallest; what a user gains by growing the window goes to
// the result list, across and down, and to the directory fields across; the buttons at
// the right keep to the right edge, the report button stays centred below.
TEST_F(MainWindowTest, GrowingTheWindowGivesTheRoomToTheListAndTheFields) {
    TestCompareDlg& dlg = Open();
    const QSize base = dlg.minimumSize();
    dlg.resize(base);
    const std::map<int, QRect> before = Geometries(dlg);

    dlg.resize(base + QSize(300, 200));
    ASSERT_EQ(dlg.size(), base + QSize(300, 200));
    std::map<int, QRect> expected = before;
    expected[res::IDC_RESULT_LIST].adjust(0, 0, 300, 200);
    for (int id : {res::IDC_NEW_DIR, res::IDC_OLD_DIR, res::IDC_MERGE_DIR, res::IDC_STATUS,
                   res::IDC_RESULT_FILTERS, res::IDC_NAME_FILTER}) {
        expected[id].adjust(0, 0, 300, 0);
    }
    for (int id : {res::IDC_BROWSE_NEW, res::IDC_BROWSE_OLD, res::IDC_BROWSE_MERGE,
                   res::IDC_SETTINGS, res::IDC_START, res::IDC_STOP, res::IDC_IGNORE_LINE_ENDS,
                   res::IDC_FIND_MOVES}) {
        expected[id].translate(300, 0);
    }
    expected[res::IDC_HIDE_TAKEN].translate(300, 200);
    // The report button keeps to the middle, unless the check box beside it, widened
    // for its text, pushed it aside in the smaller window.
    std::map<int, QRect> grown = Geometries(dlg);
    const QRect report = grown[res::IDC_REPORT];
    EXPECT_EQ(report.size(), before.at(res::IDC_REPORT).size());
    EXPECT_EQ(report.top(), before.at(res::IDC_REPORT).top() + 200);
    EXPECT_GE(report.left(), before.at(res::IDC_REPORT).left() + 150);
    EXPECT_FALSE(report.intersects(grown[res::IDC_HIDE_TAKEN]));
    grown.erase(res::IDC_REPORT);
    expected.erase(res::IDC_REPORT);
    EXPECT_EQ(grown, expected);

    dlg.resize(base - QSize(50, 50));
    EXPECT_EQ(dlg.size(), base) << "never smaller than the template";
    EXPECT_EQ(Geometries(dlg), before);
}

// The first time the window takes three quarters of the screen's height and room for
// paths of about 100 characters, within the screen; after that, the size and the place
// the window had when it closed are the ones it opens with; a size saved below the
// smallest is raised to it.
TEST_F(MainWindowTest, TheWindowOpensAtTheSizeAndPlaceItClosedWith) {
    TestCompareDlg& first = Open();
    const QSize base = first.minimumSize();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(first.height(), room.height() * 3 / 4);
    EXPECT_EQ(first.width(), std::min(room.width(), 100 * first.fontMetrics().averageCharWidth()));
    const QSize firstSize = first.size();
    first.resize(base + QSize(120, 80));
    first.move(40, 30);
    first.close();
    TestCompareDlg& second = Open();
    EXPECT_EQ(second.size(), base + QSize(120, 80));
    EXPECT_EQ(second.pos(), QPoint(40, 30));
    EXPECT_EQ(second.property(ui::kResourceIdProperty).toInt(), res::IDD_COMPARE_DIALOG);

    second.setMinimumSize(0, 0); // as if the template had been larger the last time
    second.resize(base - QSize(40, 40));
    second.close();
    EXPECT_EQ(Open().size(), base);

    // Kept on a larger screen, at a place no screen shows now; or written by hand.
    m_dlg.reset();
    makeFile(Settings("windows.ini"), "[main]\nx=-90000\ny=-90000\nwidth=90000\nheight=90000\n");
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    EXPECT_EQ(Open().size(), screen.expandedTo(base));
    m_dlg.reset();
    makeFile(Settings("windows.ini"), "[main]\nwidth=wide\nheight=\n");
    EXPECT_EQ(Open().size(), firstSize);
}

// Once a run has listed its results, the title names the two trees, by the ends of their
// paths that tell them apart when the title bar is too narrow for them; a new run takes
// them away again until it has listed its own.
TEST_F(MainWindowTest, TheTitleNamesTheTreesOfTheListedResults) {
    MakeTrees();
    TestCompareDlg& dlg = Open();
    EXPECT_EQ(dlg.windowTitle(), "DirSift");
    dlg.resize(1400, dlg.height());
    Type(res::IDC_NEW_DIR, QString::fromStdString(m_new));
    Type(res::IDC_OLD_DIR, QString::fromStdString(m_old));
    ClickAndWait(res::IDC_START);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "DirSift — " + m_new + " ↔ " + m_old);

    const std::string deep = m_temp / "a folder with a long name/and another one below it/new";
    makeFile(deep + "/added.txt", "x\n");
    dlg.resize(dlg.minimumSize());
    Type(res::IDC_NEW_DIR, QString::fromStdString(deep));
    dlg.onProgress = [&dlg](const Progress&) { EXPECT_EQ(dlg.windowTitle(), "DirSift"); };
    ClickAndWait(res::IDC_START);
    EXPECT_EQ(dlg.windowTitle(), "DirSift — new ↔ old");
}

// Two trees of one name in two long paths: the title keeps the ends that tell them apart.
TEST_F(MainWindowTest, ANarrowTitleNamesTheTreesByTheEndsThatDiffer) {
    const std::string releases = m_temp / "a folder with a long name/and another one below it";
    makeFile(releases + "/library-of-ours-2.4/merge/a", "new\n");
    makeFile(releases + "/library-of-ours-2.3/merge/a", "old\n");
    TestCompareDlg& dlg = Open();
    dlg.resize(600, dlg.height());
    Type(res::IDC_NEW_DIR, QString::fromStdString(releases + "/library-of-ours-2.4/merge"));
    Type(res::IDC_OLD_DIR, QString::fromStdString(releases + "/library-of-ours-2.3/merge"));
    ClickAndWait(res::IDC_START);
    ASSERT_EQ(ListCount(), 1);
    EXPECT_EQ(dlg.windowTitle(), "DirSift — library-of-ours-2.4/merge ↔ library-of-ours-2.3/merge");
    dlg.resize(dlg.minimumSize());
    const QString narrow = dlg.windowTitle();
    EXPECT_TRUE(narrow.startsWith("DirSift — lib") && narrow.contains(" ↔ lib"))
        << narrow.toStdString();
    EXPECT_NE(narrow.section(" ↔ ", 0, 0).mid(10), narrow.section(" ↔ ", 1))
        << "still two different names";
}

// Alt and a button's or check box's access key presses it, as its underlined letter
// says; Enter and Escape keep their meaning (the other tests of the window).
TEST_F(MainWindowTest, AccessKeysPressTheirControls) {
    TestCompareDlg& dlg = Open();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &dlg;
    QTest::keyClick(focus, Qt::Key_U, Qt::AltModifier);
    // A key's press shows as a click, which ends a moment later.
    auto* check = qobject_cast<QCheckBox*>(Control(res::IDC_USE_MERGE));
    EXPECT_TRUE(QTest::qWaitFor([check] { return check->isChecked(); }));
    EXPECT_TRUE(Control(res::IDC_MERGE_DIR)->isEnabled()) << "as a click on it does";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_interaction.Messages().size() == 1; }))
        << "Start refused the empty entries";
}

// The properties dialogs grow either way, and their path fields take the room across.
TEST_F(MainWindowTest, ThePropertiesDialogsGrowTheirPathFields) {
    CPropertyDlg dlg;
    dlg.m_relPath = "/a.txt";
    dlg.show();
    const QSize base = dlg.size();
    EXPECT_EQ(dlg.minimumSize(), base);
    EXPECT_GE(dlg.maximumHeight(), 16'000);
    const std::map<int, QRect> before = Geometries(dlg);
    dlg.resize(base.width() + 400, base.height());
    std::map<int, QRect> after = Geometries(dlg);
    for (int id : {res::IDC_NEW_PATH, res::IDC_OLD_PATH, res::IDC_NEW_SIZE, res::IDC_OLD_SIZE}) {
        EXPECT_EQ(after[id], before.at(id).adjusted(0, 0, 400, 0)) << id;
    }
    EXPECT_EQ(after[res::IDOK], before.at(res::IDOK).translated(400, 0));
}
