/*
 * Builds Qt dialogs from resource templates and checks where the controls land, which widget takes
 * a click and how the layout follows a resize. A template gives its rectangles in dialog units;
 * BuildDialog turns them into pixels with the base units of the dialog's font and returns those
 * units, so expected pixels are computed from the font really in use and not from fixed numbers.
 * Controls are found again by resource number, through FindControl or, where the widget type
 * matters too, through control. SmallTemplate supplies a cramped dialog for the tests of text
 * widths and default buttons.
 */
#include "res/CompareDlgTemplate.h"
#include "ui/common/DialogBuilder.h"
#include "res/DiffViewDlgTemplate.h"
#include "res/PatternDlgTemplate.h"
#include "res/PropertyDlgTemplate.h"
#include "res/ResourceIds.h"

#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DialogBuilderTest : public ::testing::Test {
protected:
};

// The static text and the check box get rectangles of only 10 units, too narrow for their texts,
// so a builder that took the rectangles literally would clip them. buttonStyle reaches button 11
// alone; button 12 keeps the default style, which lets a test tell the two apart.
res::DialogTemplate SmallTemplate(unsigned buttonStyle) {
    using K = res::ControlKind;
    return {500,
            "試験",
            100,
            60,
            res::kDialogFontFamilies,
            res::kDialogPointSize,
            {
                {res::IDC_STATIC, K::Static, "マージディレクトリの指定", 2, 2, 10, 8},
                {10, K::Edit, "", 2, 12, 50, 12, res::kBorder},
                {11, K::PushButton, "指定", 60, 12, 30, 14, buttonStyle},
                {12, K::PushButton, "中止", 60, 30, 30, 14},
                {13, K::ComboDropDown, "", 2, 30, 50, 60},
                {14, K::CheckBox, "指定する", 2, 46, 10, 10},
            }};
}

} // namespace

// MapDialogRect maps each edge and rounds half away from zero.
TEST(DialogUnits, RectanglesMapEdgeByEdge) {
    struct Case {
        ui::DialogUnits units;
        QRect dialogUnits;
        QRect pixels;
    };
    // In the first case the left edge is 7 * 6 / 4 = 10.5, rounded to 11, and the right edge is (7
    // + 57) * 6 / 4 = 96, so the width is 85. Mapping the width by itself would give 57 * 6 / 4 =
    // 85.5 and thus 86, which is the mistake these numbers catch.
    const Case cases[] = {
        {{6, 14}, QRect(7, 7, 57, 16), QRect(11, 12, 85, 28)},
        {{6, 13}, QRect(7, 7, 57, 16), QRect(11, 11, 85, 26)},
        {{6, 13}, QRect(73, 87, 50, 17), QRect(110, 141, 75, 28)},
        {{7, 16}, QRect(0, 0, 130, 133), QRect(0, 0, 228, 266)},
    };
    for (const Case& c : cases) {
        const QRect& r = c.dialogUnits;
        EXPECT_EQ(c.units.Rect(r.x(), r.y(), r.width(), r.height()), c.pixels) << r.x();
    }
}

TEST_F(DialogBuilderTest, PlacesControlsWithTheBaseUnitsOfTheFontUsed) {
    QDialog dialog;
    const ui::DialogUnits units = ui::BuildDialog(dialog, res::PatternDlgTemplate());

    // The metrics come from the font Qt resolved, while families() further down gives back the
    // list that was asked for. The test therefore holds on a machine that has none of the named
    // fonts.
    const QFontMetrics metrics(dialog.font());
    EXPECT_EQ(units.charWidth, metrics.averageCharWidth());
    EXPECT_EQ(units.lineHeight, metrics.height());
    const QStringList asked = {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic"};
    EXPECT_EQ(dialog.font().families(), asked);
    EXPECT_EQ(dialog.font().pointSize(), 9);

    // OK: 73, 87, 50, 17 dialog units.
    auto* ok = ui::control<QPushButton>(dialog, res::IDOK);
    ASSERT_NE(ok, nullptr);
    // Adding half the divisor before the integer division rounds halves up, which for these
    // non-negative values is the rounding of MapDialogRect: px(73, 6, 4) is (438 + 2) / 4 = 110.
    const auto px = [&](int units, int base, int div) { return (units * base + div / 2) / div; };
    EXPECT_EQ(ok->geometry().left(), px(73, units.charWidth, 4));
    EXPECT_EQ(ok->geometry().top(), px(87, units.lineHeight, 8));
    // QRect::right() is the last pixel inside the rectangle, one less than the edge, hence the +
    // 1. The edge is mapped from 73 + 50 = 123 units, and the bottom one from 87 + 17 = 104.
    EXPECT_EQ(ok->geometry().right() + 1, px(123, units.charWidth, 4));
    EXPECT_EQ(ok->geometry().bottom() + 1, px(104, units.lineHeight, 8));
    EXPECT_EQ(dialog.size(), QSize(px(130, units.charWidth, 4), px(133, units.lineHeight, 8)));
    EXPECT_EQ(dialog.windowTitle(), "拡張子登録");
}

TEST_F(DialogBuilderTest, EveryControlCarriesItsResourceNumberAndTabOrderIsTemplateOrder) {
    QDialog dialog;
    ui::BuildDialog(dialog, res::PatternDlgTemplate());
    const int order[] = {res::IDOK,
                         res::IDCANCEL,
                         res::IDC_PATTERN_EDIT,
                         res::IDC_PATTERN_LIST,
                         res::IDC_PATTERN_ADD,
                         res::IDC_PATTERN_DELETE};
    std::vector<int> chain;
    // The focus chain is a ring, so the walk starts behind the dialog and ends when it comes back
    // to it. Widgets that Tab does not stop at are left out; one that takes Tab but carries no
    // resource number would show up as 0 and fail the comparison.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            chain.push_back(w->property(ui::kResourceIdProperty).toInt());
        }
    }
    EXPECT_EQ(chain, std::vector<int>(std::begin(order), std::end(order)));
    for (int id : order) {
        QWidget* widget = ui::FindControl(dialog, id);
        ASSERT_NE(widget, nullptr) << id;
        EXPECT_EQ(widget->objectName(), QString::number(id));
    }
    EXPECT_EQ(ui::control<QLabel>(dialog, res::IDOK), nullptr); // wrong type: no control
    EXPECT_NE(ui::control<QLineEdit>(dialog, res::IDC_PATTERN_EDIT), nullptr);
    EXPECT_EQ(ui::control<QListWidget>(dialog, res::IDC_PATTERN_LIST)->verticalScrollBarPolicy(),
              Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(ui::control<QPushButton>(dialog, res::IDOK)->isDefault());
    EXPECT_EQ(ui::control<QPushButton>(dialog, res::IDCANCEL)->text(), "ｷｬﾝｾﾙ");
}

TEST_F(DialogBuilderTest, TextsThatAreWiderThanTheirRectangleAreNotClipped) {
    QDialog dialog;
    ui::BuildDialog(dialog, SmallTemplate(0));
    auto* label = dialog.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property(ui::kResourceIdProperty).toInt(), res::IDC_STATIC);
    // A static text has its number in the property only and its object name stays empty, unlike
    // the controls above, whose object name is the number. That is why the label is looked up by
    // its type here.
    EXPECT_TRUE(label->objectName().isEmpty());
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    QWidget* check = ui::FindControl(dialog, 14);
    EXPECT_GE(check->width(), check->sizeHint().width());
}

// Enter in a dialog without a default button is left to the dialog: Qt must not make the
// first push button the default when the dialog is shown.
TEST_F(DialogBuilderTest, DefaultButtonOnlyWhereTheTemplateHasOne) {
    // The first pass has no default button at all, the second makes button 11 the default. Button
    // 12 must not be the default in either.
    for (unsigned style : {0u, unsigned(res::kDefaultButton)}) {
        QDialog dialog;
        ui::BuildDialog(dialog, SmallTemplate(style));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(ui::control<QPushButton>(dialog, 11)->isDefault(), style != 0);
        EXPECT_FALSE(ui::control<QPushButton>(dialog, 12)->isDefault());
    }
}

// As on the system the templates were drawn for, group boxes and static texts let clicks
// through: a control that lies in a group box, or that a widened text reaches into, takes
// a click anywhere on it.
TEST_F(DialogBuilderTest, ControlsTakeClicksOnTheirWholeRectangle) {
    for (const res::DialogTemplate* dialogTemplate :
         {&res::CompareDlgTemplate(), &res::PatternDlgTemplate(), &res::DiffViewDlgTemplate(),
          &res::PropertyDlgTemplate(), &res::MergePropertyDlgTemplate()}) {
        QDialog dialog;
        ui::BuildDialog(dialog, *dialogTemplate);
        // Only direct children are controls of the template; deeper widgets are parts of a
        // control, such as the viewport of a list.
        for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QLabel*>(control) || qobject_cast<QGroupBox*>(control)) {
                continue;
            }
            // The probe points are pulled a little inside the rectangle, so that they test the
            // control's area and not its outermost pixels.
            const QRect rect = control->geometry().adjusted(1, 1, -2, -2);
            for (const QPoint& point :
                 {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight(),
                  rect.center()}) {
                QWidget* hit = dialog.childAt(point);
                // childAt gives the innermost widget, so a hit on a part of the control counts as
                // a hit on the control. A label or group box lying on top would be returned
                // instead and fail.
                EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
                    << "dialog " << dialogTemplate->id << ", control "
                    << control->property(ui::kResourceIdProperty).toInt() << " at " << point.x()
                    << "," << point.y();
            }
        }
    }
}

// The anchors: both edges stretch, the far edge alone moves, none keeps the centre; every
// window grows without limit both ways, and never below the template. A text
// widened past its rectangle pushes what begins in the room it took (to the right), or,
// when it keeps to the right edge alone, grows to the left and ends the stretching field
// before it.
TEST_F(DialogBuilderTest, ControlsFollowTheirAnchorsAndWidenedTextsMakeRoom) {
    using K = res::ControlKind;
    // Eight wide letters overflow both rectangles that hold them: 10 units are 2.5 average
    // character widths and 30 units are 7.5.
    const QString longText(8, u'W');
    // Field 10 begins at 14, just behind the label's template edge at 12, so the widened label
    // must push it. Field 11 ends at 152 and button 12 begins at 160, so the button growing to the
    // left must shorten the field.
    const res::DialogTemplate grows{
        501,
        "試験",
        200,
        100,
        res::kDialogFontFamilies,
        res::kDialogPointSize,
        {
            {res::IDC_STATIC, K::Static, longText.toStdString(), 2, 2, 10, 8},
            {10, K::Edit, "", 14, 2, 100, 12, 0, res::kStretchAcross},
            {11, K::Edit, "", 2, 20, 150, 12, 0, res::kStretchAcross},
            {12, K::PushButton, longText.toStdString(), 160, 20, 30, 14, 0, res::kAnchorTopRight},
            {13, K::ListBox, "", 2, 40, 196, 40, 0, res::kStretchBoth},
            {14, K::PushButton, "x", 90, 84, 20, 14, 0, res::kAnchorBottom},
        }};
    QDialog dialog;
    ui::BuildDialog(dialog, grows);
    dialog.show();
    const QSize base = dialog.size();
    EXPECT_EQ(dialog.minimumSize(), base);
    EXPECT_GT(dialog.maximumWidth(), 10 * base.width());
    EXPECT_GT(dialog.maximumHeight(), 10 * base.height());
    const auto at = [&dialog](int id) { return ui::FindControl(dialog, id)->geometry(); };
    const QRect label = dialog.findChild<QLabel*>()->geometry();
    EXPECT_GT(at(10).left(), label.right()) << "pushed by the widened label";
    EXPECT_GE(label.width(), dialog.findChild<QLabel*>()->sizeHint().width());
    EXPECT_LT(at(11).right(), at(12).left()) << "ends before the button that grew leftwards";
    // The button's right edge stays at 160 + 30 = 190 units although the button is wider than its
    // template; the - 1 turns the edge into QRect's last pixel.
    EXPECT_EQ(at(12).right(), ui::DialogUnits::Of(dialog.font()).X(190) - 1);
    // These are copies from before the resize. The at lambda reads the current geometry on each
    // call, so they have to be taken first.
    const QRect field = at(10), wide = at(11), button = at(12), list = at(13), centred = at(14);

    dialog.resize(base + QSize(100, 60));
    EXPECT_EQ(at(10), field.adjusted(0, 0, 100, 0));
    EXPECT_EQ(at(11), wide.adjusted(0, 0, 100, 0));
    EXPECT_EQ(at(12), button.translated(100, 0));
    EXPECT_EQ(at(13), list.adjusted(0, 0, 100, 60));
    // Without a horizontal anchor the button keeps its centre and moves by half the added width,
    // 100 / 2 = 50; its bottom anchor moves it by the full 60.
    EXPECT_EQ(at(14), centred.translated(50, 60));

    // Also where nothing follows the far edges, as in the pattern dialog: a maximised
    // window fills its screen.
    QDialog fixed;
    ui::BuildDialog(fixed, res::PatternDlgTemplate());
    EXPECT_GT(fixed.maximumWidth(), 10 * fixed.minimumWidth());
    EXPECT_GT(fixed.maximumHeight(), 10 * fixed.minimumHeight());
}
