/*
 * Compares the texts that the program's dialogs and popup menus show with expected lists in two
 * languages, and measures whether dialog texts fit their controls. The expected lists stand in one
 * table per language, and both tests run once for each table. The fixture sets the language in the
 * environment and installs the translations before a test builds a window. A test then collects
 * number and text pairs from the live widgets or menu actions and hands them to one comparison.
 * Order counts throughout: a pair must stand at the same place in both lists.
 */
#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/PopupMenu.h"
#include "ui/common/Translations.h"
#include "ui/patterns/CPatternDlg.h"
#include "ui/properties/CMergePropertyDlg.h"
#include "ui/properties/CPropertyDlg.h"
#include "ui/viewer/CDiffViewDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::pair<int, QString>>;

// Every text of a window as its widgets show it, in the order they lie on each other
// (template order, the group boxes below), each behind its control's resource number (-1
// for a label); the window title first, behind the dialog's.
Texts ControlTexts(const QWidget& dialog) {
    Texts texts{{dialog.property(ui::kResourceIdProperty).toInt(), dialog.windowTitle()}};
    // Takes direct children only. A child without a resource number is skipped, while a numbered
    // one with an empty text still gets an entry, as 1011 and 1048 do in the main window.
    for (const QObject* child : dialog.children()) {
        const QVariant id = child->property(ui::kResourceIdProperty);
        if (!id.isValid()) {
            continue;
        }
        // A numbered child that is neither label, button nor group box adds nothing, so the
        // expected lists must leave such controls out. QAbstractButton covers check boxes and
        // radio buttons as well as push buttons.
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            texts.emplace_back(id.toInt(), label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            texts.emplace_back(id.toInt(), button->text());
        } else if (const auto* box = qobject_cast<const QGroupBox*>(child)) {
            texts.emplace_back(id.toInt(), box->title());
        }
    }
    return texts;
}

// Pairs the command number kept in an action's data with its text. Separators are left out, so the
// expected menus don't list them.
Texts MenuTexts(int popup) {
    std::unique_ptr<QMenu> menu = ui::LoadPopupMenu(popup, nullptr);
    Texts texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts.emplace_back(action->data().toInt(), action->text());
        }
    }
    return texts;
}

// Gives one line per entry for the failure message, such as 1007 "&Start".
std::string Print(const Texts& texts) {
    std::string printed;
    for (const auto& [id, text] : texts) {
        printed += std::to_string(id) + " \"" + text.toStdString() + "\"\n";
    }
    return printed;
}

constexpr int S = res::IDC_STATIC;

struct Language {
    const char* locale; // as DIRSIFT_LANG gives it, the way a desktop's LANG reads
    // Filled by position, so a new list needs its place in both tables. The entries follow the
    // order in which ControlTexts and MenuTexts return them.
    Texts main, viewer, properties, resultMenu, textMenu;
};

// Japanese: the texts of the templates, the access keys after them in the Japanese manner.
const Language kJapanese{
    "ja_JP.UTF-8",
    {{102, "DirSift"},
     {S, "新ディレクトリ"},
     {1001, "指定"},
     {S, "旧ディレクトリ"},
     {1003, "指定"},
     {S, "マージディレクトリ"},
     {1005, "指定"},
     {S, "DirSift\nV2.00"},
     {1006, "設定(&P)"},
     {1011, ""},
     {1007, "開始(&S)"},
     {1008, "中止(&T)"},
     {1050, "ツリー表示(&V)"},
     {1048, ""},
     {1010, "一覧表示(&R)"},
     {1047, "すべてマージ…(&E)"},
     {1016, "指定する(&U)"},
     {1044, "行末の違いを無視(&L)"},
     {1040, "空白を無視(&A)"},
     {1041, "空白の量を無視(&G)"},
     {1042, "大文字小文字を無視(&C)"},
     {1043, "空行を無視(&B)"},
     {1051, "アーカイブを展開して比較(&I)"},
     {1046, "移動を検出(&M)"},

     {1045, "新と同じを隠す(&H)"}},
    {{104, "/a.txt"},
     {S, "追加 >>>"},
     {S, "削除<<<"},
     {1032, "UTF-8"},
     {1033, "UTF-8"},
     {32774, "↑"},
     {32773, "↓"},
     {1031, "並べて表示"},
     {1030, "検索"},
     {1040, "空白を無視"},
     {1041, "空白の量を無視"},
     {1042, "大文字小文字を無視"},
     {1043, "空行を無視"}},
    {{131, "\"a.txt\" のプロパティ"},
     {S, "旧ファイル"},
     {S, "新ファイル"},
     {1, "閉じる"},
     {S, "場所"},
     {S, "作成日"},
     {S, "更新日"},
     {S, "サイズ"},
     {1013, "* 年 * 月 * 日 (*) *"},
     {1014, "* 年 * 月 * 日 (*) *"},
     {1015, "6 byte (6.00  byte)"},
     {S, "場所"},
     {S, "作成日"},
     {S, "更新日"},
     {S, "サイズ"},
     {1016, "---"},
     {1017, "---"},
     {1018, "---"}},
    {{32775, "プロパティ"}, {32776, "選択をマージディレクトリへコピー…"}},
    {{32771, "行コピー"}, {32772, "領域コピー"}, {32774, "前を検索"}, {32773, "次を検索"}},
};

// Has the same numbers in the same order as the Japanese table; a control added to a window needs
// an entry at the same place in both.
const Language kEnglish{
    "C.UTF-8",
    {{102, "DirSift"},
     {S, "New folder"},
     {1001, "Browse…"},
     {S, "Old folder"},
     {1003, "Browse…"},
     {S, "Merge folder"},
     {1005, "Browse…"},
     {S, "DirSift\nV2.00"},
     {1006, "&Patterns…"},
     {1011, ""},
     {1007, "&Start"},
     {1008, "S&top"},
     {1050, "Tree &view"},
     {1048, ""},
     {1010, "&Report"},
     {1047, "M&erge all…"},
     {1016, "&Use"},
     {1044, "Ignore &line ends"},
     {1040, "Ignore &all space"},
     {1041, "Ignore space chan&ge"},
     {1042, "Ignore &case"},
     {1043, "Ignore &blank lines"},
     {1051, "Compare &inside archives"},
     {1046, "Find &moved files"},

     {1045, "&Hide same as new"}},
    {{104, "/a.txt"},
     {S, "Added >>>"},
     {S, "Deleted <<<"},
     {1032, "UTF-8"},
     {1033, "UTF-8"},
     {32774, "↑"},
     {32773, "↓"},
     {1031, "2 Columns"},
     {1030, "Find"},
     {1040, "Ignore all space"},
     {1041, "Ignore space change"},
     {1042, "Ignore case"},
     {1043, "Ignore blank lines"}},
    {{131, "Properties of \"a.txt\""},
     {S, "Old file"},
     {S, "New file"},
     {1, "Close"},
     {S, "Location"},
     {S, "Created"},
     {S, "Modified"},
     {S, "Size"},
     {1013, "* *-*-* *:*:*"},
     {1014, "* *-*-* *:*:*"},
     {1015, "6 bytes"},
     {S, "Location"},
     {S, "Created"},
     {S, "Modified"},
     {S, "Size"},
     {1016, "---"},
     {1017, "---"},
     {1018, "---"}},
    {{32775, "Properties"}, {32776, "Copy selection to merge folder…"}},
    {{32771, "Copy Lines"}, {32772, "Copy"}, {32774, "Previous Change"}, {32773, "Next Change"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Language. Without it a failing test would show the parameter as raw bytes.
void PrintTo(const Language& language, std::ostream* out) {
    *out << language.locale;
}

// The language of a desktop, for one test: what the program does at its start.
class WindowTextsTest : public MainWindowTest, public ::testing::WithParamInterface<Language> {
protected:
    WindowTextsTest() {
        ::setenv("DIRSIFT_LANG", GetParam().locale, 1);
        // Comes after setenv, so that the locale is asked for with this test's language in place,
        // and before any window is built.
        m_language = std::make_unique<ui::InterfaceLanguage>(*qApp, ui::InterfaceLocale(),
                                                             DIRSIFT_TRANSLATIONS_DIR);
        MakeTrees();
        // These six bytes are the size that the properties lists expect under 1015.
        makeFile(m_new + "/a.txt", "added\n");
    }
    ~WindowTextsTest() override {
        // The window belongs to the base class and would otherwise outlive m_language, which is
        // destroyed first. The variable is cleared last so that it doesn't reach later tests.
        m_dlg.reset();
        m_language.reset();
        ::unsetenv("DIRSIFT_LANG");
    }

    // A pattern with "*" matches any run of characters of a value that no test can fix
    // (the date of today), or "---" where the file system records no creation time.
    static void ExpectTexts(const Texts& expected, const Texts& shown) {
        // Differing lengths end the comparison here, which keeps shown[i] in range; the loop also
        // stops at the first mismatch.
        bool same = expected.size() == shown.size();
        for (size_t i = 0; same && i < expected.size(); ++i) {
            // The unanchored form matches anywhere in a text, hence the "^" and "$" added below.
            // Expected texts without a star are compared exactly, so the brackets and double space
            // of "6 byte (6.00  byte)" count as written.
            const QString pattern = QRegularExpression::wildcardToRegularExpression(
                expected[i].second, QRegularExpression::UnanchoredWildcardConversion);
            const bool isPattern = expected[i].second.contains(u'*');
            same =
                expected[i].first == shown[i].first &&
                (isPattern
                     ? QRegularExpression("^" + pattern + "$").match(shown[i].second).hasMatch() ||
                           shown[i].second == "---"
                     : expected[i].second == shown[i].second);
        }
        // Prints both lists whole. The failure isn't fatal, so the windows after this one are
        // still checked.
        EXPECT_TRUE(same) << "expected:\n" << Print(expected) << "shown:\n" << Print(shown);
    }

    std::unique_ptr<ui::InterfaceLanguage> m_language;
};

TEST_P(WindowTextsTest, EveryWindowSpeaksTheLanguage) {
    const Language& language = GetParam();
    ExpectTexts(language.main, ControlTexts(Open()));

    CDiffViewDlg viewer;
    viewer.m_newRoot = m_new;
    viewer.m_relPath = "/a.txt";
    bool shown = false;
    // Connected before show(), so that the signal can't be missed. The labels are read after it
    // has come, and ten seconds without it end the test.
    QObject::connect(&viewer, &CDiffViewDlg::TextShown, [&shown] { shown = true; });
    viewer.show();
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return shown; }, 10000));
    // A listing of one side names the encoding of the side it shows only.
    Texts viewerTexts = language.viewer;
    // Index 4 is control 1033, counting the window title as 0. The change is made in a copy
    // because the parameter is const.
    viewerTexts[4].second = "";
    ExpectTexts(viewerTexts, ControlTexts(viewer));

    CPropertyDlg properties;
    properties.m_relPath = "/a.txt";
    properties.m_newRoot = m_new;
    properties.m_oldRoot = m_old;
    properties.show();
    // Read straight after show() without waiting, so the dates and the size must be filled in by
    // then.
    ExpectTexts(language.properties, ControlTexts(properties));

    ExpectTexts(language.resultMenu, MenuTexts(1));
    ExpectTexts(language.textMenu, MenuTexts(0));
}

// No text is cut and nothing leaves its window, at the template's size, in any language.
TEST_P(WindowTextsTest, EveryTextFitsItsControlAndEveryControlItsWindow) {
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<CCompareDlg>());
    dialogs.push_back(std::make_unique<CDiffViewDlg>());
    dialogs.push_back(std::make_unique<CPropertyDlg>());
    // Kept under its own type until its fields are set, since the vector holds plain QDialog
    // pointers. The old tree serves as the merge folder here.
    auto merge = std::make_unique<CMergePropertyDlg>();
    merge->m_newRoot = m_new;
    merge->m_mergeRoot = m_old;
    merge->m_relPath = "/a.txt";
    dialogs.push_back(std::move(merge));
    std::vector<std::string> patterns;
    std::string patternFile;
    dialogs.push_back(std::make_unique<CPatternDlg>(&patterns, &patternFile));
    for (const auto& dialog : dialogs) {
        // Must come before the loop: children of a hidden dialog aren't visible, so all of them
        // would be skipped and the test would pass without checking anything.
        dialog->show();
        const QRect inside = dialog->rect();
        // The geometry of a direct child is in the dialog's coordinates and can be compared with
        // its rect(); that of a deeper widget would be relative to another parent.
        for (QWidget* widget : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const std::string name =
                dialog->objectName().toStdString() + "/" +
                widget->property(ui::kResourceIdProperty).toString().toStdString();
            if (!widget->isVisible() || !widget->property(ui::kResourceIdProperty).isValid()) {
                continue;
            }
            EXPECT_TRUE(inside.contains(widget->geometry())) << name;
            // Stays empty for other kinds of widget, group boxes among them, so these are checked
            // for their place but not for their text's width.
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                text = label->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                // Drops the access key marks, which take no room: "S&top" is measured as "Stop".
                // Of a doubled "&&" one sign remains, as it is shown.
                text = button->text().remove(QRegularExpression("&(?!&)"));
            }
            // Lines are measured one by one, so "DirSift\nV2.00" needs the width of its longer
            // line, not of both together.
            for (const QString& line : text.split(u'\n')) {
                EXPECT_LE(widget->fontMetrics().horizontalAdvance(line), widget->width())
                    << name << " \"" << line.toStdString() << "\"";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTextsTest, ::testing::Values(kJapanese, kEnglish),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             // Comparing the pointers is enough, as a copied Language keeps the
                             // same locale pointer. The locale itself can't be the name, because
                             // GoogleTest takes no "." or "-" there. A third language would need
                             // its own branch, since names must be unique.
                             return info.param.locale == kJapanese.locale ? "Japanese" : "English";
                         });

} // namespace
