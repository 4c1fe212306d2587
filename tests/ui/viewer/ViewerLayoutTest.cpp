#include "tests/ui/viewer/ViewerFixture.h"

#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Translations.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>

#include <cstdlib>
#include <memory>

namespace {

// The label a root field is named by: the label left of it on its row.
const QLabel* NameLabel(const QWidget& dialog, const QLineEdit& field) {
    for (const QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->property(ui::kResourceIdProperty).toInt() == res::IDC_STATIC &&
            label->geometry().intersects(QRect(0, field.y(), dialog.width(), field.height()))) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

// In either language and at any width: each root field begins right of its name and
// stretches with the window, and its file's encoding stands right beside it, on its row,
// before the jump buttons.
TEST_F(ViewerTest, RootFieldsStretchBesideTheirNamesAndEncodings) {
    makeFile(m_temp / "new/a.txt", "a\n");
    makeFile(m_temp / "old/a.txt", "\xef\xbb\xbf" "b\n");
    for (const char* language : {"ja_JP.UTF-8", "C.UTF-8"}) {
        SCOPED_TRACE(language);
        ::setenv("DIRSIFT_LANG", language, 1);
        auto shown = std::make_unique<ui::InterfaceLanguage>(*qApp, ui::InterfaceLocale(),
                                                             DIRSIFT_TRANSLATIONS_DIR);
        CDiffViewDlg& dlg = Open(m_temp / "new", m_temp / "old", "/a.txt");
        const QWidget* up = ui::FindControl(dlg, res::ID_PREV_CHANGE);
        for (int extra : {0, 500}) {
            dlg.resize(dlg.sizeHint() + QSize(extra, 0));
            for (const auto& [fieldId, encodingId] : {std::pair{res::IDC_NEW_ROOT, res::IDC_NEW_ENCODING},
                                                      std::pair{res::IDC_OLD_ROOT, res::IDC_OLD_ENCODING}}) {
                const auto* field = ui::control<QLineEdit>(dlg, fieldId);
                const auto* encoding = ui::control<QLabel>(dlg, encodingId);
                const QLabel* name = NameLabel(dlg, *field);
                ASSERT_NE(name, nullptr);
                EXPECT_LT(name->x() + name->fontMetrics().horizontalAdvance(name->text()), field->x())
                    << name->text().toStdString();
                EXPECT_LT(field->geometry().right(), encoding->x());
                EXPECT_TRUE(encoding->geometry().intersects(
                    QRect(0, field->y(), dlg.width(), field->height())));
                EXPECT_LE(encoding->x() + encoding->fontMetrics().horizontalAdvance(encoding->text()),
                          up->x());
                EXPECT_FALSE(encoding->text().isEmpty());
            }
        }
        EXPECT_EQ(ui::FindControl(dlg, res::IDC_NEW_ROOT)->x(),
                  ui::FindControl(dlg, res::IDC_OLD_ROOT)->x())
            << "the root fields begin in one column";
        const int narrow = ui::FindControl(dlg, res::IDC_NEW_ROOT)->width();
        dlg.resize(dlg.width() + 200, dlg.height());
        EXPECT_EQ(ui::FindControl(dlg, res::IDC_NEW_ROOT)->width(), narrow + 200);
        m_dlg.reset();
    }
    ::unsetenv("DIRSIFT_LANG");
}

// The first time the viewer takes most of the screen's height and the room of 120
// columns of text beside the numbers, within the screen; switching to two columns widens
// it as far as the screen allows; after that it opens at the size and place it had when
// it was last closed. It grows without limit either way (maximised, it fills the screen).
TEST_F(ViewerTest, OpensToSuitTheScreenThenAtTheSizeAndPlaceItHadWhenLastClosed) {
    makeFile(m_temp / "new/a.txt", "a\n");
    makeFile(m_temp / "old/a.txt", "b\n");
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    CDiffViewDlg& first = Open(m_temp / "new", m_temp / "old", "/a.txt");
    EXPECT_EQ(first.height(), room.height() * 85 / 100);
    EXPECT_LE(first.width(), room.width());
    const int cell = QFontMetrics(Edit().font()).horizontalAdvance(QLatin1Char('0'));
    const auto showsColumns = [&](const CDiffEdit& edit) {
        return edit.viewport()->width() >= (15 + 120) * cell || first.width() == room.width();
    };
    EXPECT_TRUE(showsColumns(Edit()));

    EXPECT_GE(first.maximumHeight(), 16'000);
    EXPECT_GE(first.maximumWidth(), 16'000);
    first.resize(1900, 1150);
    EXPECT_EQ(first.size(), QSize(1900, 1150));
    EXPECT_EQ(Edit().geometry().bottom(), first.height() - 1) << "the text reaches the bottom";

    first.resize(300, 400);
    first.move(room.topLeft());
    ui::control<QPushButton>(first, res::IDC_SIDE_BY_SIDE)->click();
    ASSERT_TRUE(first.SideBySide());
    EXPECT_GT(first.width(), 300) << "two columns widen the window";
    EXPECT_LE(first.width(), room.width());
    EXPECT_TRUE(showsColumns(Edit()) && showsColumns(OldEdit()));
    first.resize(first.width() - 10, 350);
    first.move(25, 35);
    const QSize kept = first.size();
    first.close();

    CDiffViewDlg& second = Open(m_temp / "new", m_temp / "old", "/a.txt");
    EXPECT_EQ(second.size(), kept);
    EXPECT_EQ(second.pos(), QPoint(25, 35));
}
