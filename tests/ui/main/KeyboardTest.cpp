#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QTest>

#include <map>
#include <set>

namespace {

// The resource number of the control that holds the focus (a combo's edit field counts
// as its combo), or 0.
int FocusedControl() {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        const QVariant id = widget->property(ui::kResourceIdProperty);
        if (id.isValid() && id.toInt() != res::IDC_STATIC) {
            return id.toInt();
        }
    }
    return 0;
}

// The access keys of the window's buttons and boxes, each with the text it was found in;
// a text without one is listed with a space. The three browse buttons share one text and
// are reached from their folder fields.
std::vector<std::pair<QChar, QString>> AccessKeys(QWidget& window) {
    const std::set<int> browse = {res::IDC_BROWSE_NEW, res::IDC_BROWSE_OLD, res::IDC_BROWSE_MERGE};
    std::vector<std::pair<QChar, QString>> keys;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QString text = button->text();
        if (text.isEmpty() || browse.count(button->property(ui::kResourceIdProperty).toInt())) {
            continue;
        }
        const qsizetype at = text.indexOf(u'&');
        keys.emplace_back(at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : u' ', text);
    }
    return keys;
}

} // namespace

// Tab goes through the controls as the window shows them, top to bottom and left to
// right, from the new folder's field, which has the focus when the window opens.
TEST_F(MainWindowTest, TabFollowsTheLayout) {
    MakeTrees();
    TestCompareDlg& dlg = Open();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    CompareWith({m_new, m_old, m_temp / "merge"});
    ASSERT_EQ(ListCount(), 3);
    Control(res::IDC_NEW_DIR)->setFocus();
    // The filters of the result's groups (changed, added, deleted) and of its two merge
    // states, in the filter row.
    constexpr int kToggle = res::IDC_RESULT_FILTERS;
    const std::vector<int> expected = {
        res::IDC_BROWSE_NEW,  res::IDC_FIND_MOVES,   res::IDC_OLD_DIR,    res::IDC_BROWSE_OLD,
        res::IDC_USE_MERGE,
        res::IDC_MERGE_DIR,   res::IDC_BROWSE_MERGE, res::IDC_IGNORE_ALL_SPACE,
        res::IDC_IGNORE_SPACE_CHANGE, res::IDC_IGNORE_CASE, res::IDC_IGNORE_BLANK_LINES,
        res::IDC_COMPARE_ARCHIVES, res::IDC_SETTINGS,    res::IDC_MERGE_ALL,    res::IDC_START,      res::IDC_TREE_VIEW,
        res::IDC_NAME_FILTER, kToggle,               kToggle,             kToggle,
        kToggle,              kToggle,               res::IDC_RESULT_LIST, res::IDC_REPORT,
        res::IDC_HIDE_TAKEN,  res::IDC_IGNORE_LINE_ENDS,
        res::IDC_NEW_DIR,
    };
    std::vector<int> visited;
    for (size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(FocusedControl());
    }
    EXPECT_EQ(visited, expected) << "Stop is disabled after the run";
}

TEST_F(MainWindowTest, TheFolderControlsSayWhichFolderTheyAreFor) {
    TestCompareDlg& dlg = Open();
    QWidget* focus = dlg.focusWidget();
    EXPECT_TRUE(focus && (focus == Control(res::IDC_NEW_DIR) ||
                          Control(res::IDC_NEW_DIR)->isAncestorOf(focus)))
        << "the window opens in the new folder's field";
    const struct {
        int field, browse;
        const char* name;
        const char* browseName;
    } folders[] = {
        {res::IDC_NEW_DIR, res::IDC_BROWSE_NEW, "新ディレクトリ", "新ディレクトリを指定"},
        {res::IDC_OLD_DIR, res::IDC_BROWSE_OLD, "旧ディレクトリ", "旧ディレクトリを指定"},
        {res::IDC_MERGE_DIR, res::IDC_BROWSE_MERGE, "マージディレクトリ",
         "マージディレクトリを指定"},
    };
    for (const auto& folder : folders) {
        EXPECT_EQ(Control(folder.field)->accessibleName(), folder.name);
        EXPECT_EQ(Control(folder.browse)->accessibleName(), folder.browseName);
        int buddies = 0;
        for (QLabel* label : dlg.findChildren<QLabel*>()) {
            buddies += label->buddy() == Control(folder.field);
        }
        EXPECT_EQ(buddies, 1) << folder.name;
    }
    EXPECT_EQ(List()->accessibleName(), "比較結果");
}

// Every button and box of the main window can be reached with Alt and a letter of its own,
// in Japanese and in English alike.
TEST_F(MainWindowTest, EveryButtonHasAnAccessKeyOfItsOwn) {
    for (const char* language : {"ja", "en"}) {
        ::setenv("DIRSIFT_LANG", language, 1);
        ui::InterfaceLanguage shown(*qApp, ui::InterfaceLocale(), DIRSIFT_TRANSLATIONS_DIR);
        std::map<QChar, QString> seen;
        for (const auto& [key, text] : AccessKeys(Open())) {
            EXPECT_NE(key, u' ') << language << ": " << text.toStdString();
            const auto [it, added] = seen.emplace(key, text);
            EXPECT_TRUE(added || key == u' ')
                << language << ": " << text.toStdString() << " and "
                << it->second.toStdString();
        }
        m_dlg.reset();
    }
    ::unsetenv("DIRSIFT_LANG");
}
