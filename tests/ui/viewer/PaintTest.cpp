#include "res/ResourceIds.h"
#include "tests/ui/viewer/ViewerFixture.h"
#include "ui/common/DialogBuilder.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace {

double Luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The contrast ratio of two colours, from 1 (none) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The dark pixels between two x of the viewport, from one y to another.
int DarkPixels(const QImage& image, int left, int right, int top, int bottom) {
    int dark = 0;
    for (int x = left; x < right; ++x) {
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    return dark;
}

} // namespace

// A glyph that reaches below its line, the underscore's stroke, is not painted over by
// the next line's background, whatever the lines' colours.
TEST_F(ViewerTest, AnUnderscoreBetweenTwoColouredLinesStaysInSight) {
    OpenPair("/f", "same\nfoo_bar(__init__)\nfoo_bar(__init__)\nsame\n", "same\nold_one\nsame\n");
    ASSERT_EQ(Lines()[1], "     2 >>>>> | foo_bar(__init__)");
    ASSERT_EQ(Lines()[3], " <<<<<     2 | old_one");
    Edit().resize(600, 300);
    const QImage image = Edit().viewport()->grab().toImage();
    const int height = Edit().LineHeight();
    // Line 1 is followed by the added line 2, line 2 by the deleted line 3: both "_"
    // and "__" show in the cells of their columns.
    for (const int line : {1, 2}) {
        for (const int column : {18, 23, 24}) {
            const int left = PointAt(line, column).x() - 1;
            const int right = PointAt(line, column + 1).x() - 1;
            EXPECT_GT(DarkPixels(image, left, right, line * height + height / 2,
                                 (line + 1) * height + height / 2),
                      0)
                << "line " << line << " column " << column;
        }
    }
}

// The number columns and the markers stay at the left of the pane while the text
// scrolls across, in one column and in two; a jump moves the view across only when the
// change it lands on is out of sight.
TEST_F(ViewerTest, TheNumbersStayInSightWhileTheTextScrollsAcross) {
    const std::string wide(300, 'w');
    std::string newText, oldText;
    for (int i = 0; i < 30; ++i) {
        newText += "line " + std::to_string(i) + " " + wide + "\n";
        oldText += "line " + std::to_string(i) + " " + wide + "\n";
    }
    OpenPair("/f", newText + "near change\nsame\n" + wide + " far new\n",
             oldText + "near other\nsame\n" + wide + " far old\n");
    m_dlg->resize(700, 500);
    QApplication::processEvents();
    for (const bool panes : {false, true}) {
        SCOPED_TRACE(panes);
        m_dlg->SetSideBySide(panes);
        QApplication::processEvents();
        for (CDiffEdit* edit : panes ? std::vector{&Edit(), &OldEdit()} : std::vector{&Edit()}) {
            QScrollBar* across = edit->horizontalScrollBar();
            across->setValue(0);
            const int gutter =
                2 + edit->Document().GutterColumns() * edit->fontMetrics().horizontalAdvance('0');
            const QImage before = edit->viewport()->grab().toImage();
            across->setValue(40 * edit->fontMetrics().horizontalAdvance('0'));
            const QImage after = edit->viewport()->grab().toImage();
            const QRect numbers(0, 0, gutter, before.height());
            EXPECT_EQ(before.copy(numbers), after.copy(numbers)) << "the numbers stayed";
            const QRect text(gutter, 0, before.width() - gutter, before.height());
            EXPECT_NE(before.copy(text), after.copy(text)) << "the text moved";
            EXPECT_GT(DarkPixels(after, 0, gutter, 0, edit->LineHeight()), 0);
        }
    }
    m_dlg->SetSideBySide(false);
    QApplication::processEvents();
    QScrollBar* across = Edit().horizontalScrollBar();
    across->setValue(0);
    auto* down = ui::control<QPushButton>(*m_dlg, res::ID_NEXT_CHANGE);
    down->click();
    ASSERT_EQ(Edit().GetSel().start.line, 30);
    EXPECT_EQ(across->value(), 0) << "the change at the line's start was in sight";
    down->click();
    down->click();
    ASSERT_EQ(Edit().GetSel().start.line, 33);
    EXPECT_GT(across->value(), 0) << "the change at column 316 was out of sight";
    const int gutter = 2 + 15 * Edit().fontMetrics().horizontalAdvance('0');
    const QPoint mark = PointAt(33, 15 + 301);
    EXPECT_GT(mark.x(), gutter + 2 * Edit().fontMetrics().horizontalAdvance('0'))
        << "with some of the line before it";
    EXPECT_LT(mark.x(), Edit().viewport()->width());
    const QImage image = Edit().viewport()->grab().toImage();
    const int y = (33 - Edit().FirstVisibleLine()) * Edit().LineHeight();
    EXPECT_GT(DarkPixels(image, 0, gutter, y, y + Edit().LineHeight()), 0)
        << "the jumped-to line shows its numbers";

    // A click on the numbers puts the caret there, not in the text scrolled under them.
    QTest::mouseClick(Edit().viewport(), Qt::LeftButton, {},
                      PointAt(33, 3) + QPoint(across->value(), 0));
    EXPECT_EQ(Edit().GetSel().start, (viewer::TextPos{33, 3}));
}

// On each kind of changed line, its changed words stand out by at least 3:1 and their
// text on them reads at least at 4.5:1, also on a dark desktop, and those are the colours
// painted.
TEST_F(ViewerTest, TheChangedWordsStandOutAndTheirTextReads) {
    const viewer::LineColours& colours = CDiffEdit::kColours;
    const struct {
        QColor line, word, text;
    } sides[] = {{colours.added, colours.addedWord, colours.addedWordText},
                 {colours.deleted, colours.deletedWord, colours.deletedWordText}};
    for (const auto& side : sides) {
        EXPECT_GE(Contrast(side.word, side.line), 3.0) << side.word.name().toStdString();
        EXPECT_GE(Contrast(side.text, side.word), 4.5) << side.word.name().toStdString();
        EXPECT_GE(Contrast(Qt::black, side.line), 4.5) << side.line.name().toStdString();
    }
    const QPalette desktop = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : desktop);
        OpenPair("/f", "the quick brown fox\n", "the quick red fox\n");
        const QImage image = Edit().viewport()->grab().toImage();
        EXPECT_EQ(image.pixelColor(PointAt(0, 25).x() + 1, 0), colours.addedWord) << dark;
        EXPECT_EQ(image.pixelColor(PointAt(0, 20).x() + 1, 0), colours.added) << dark;
        const int y = Edit().LineHeight();
        EXPECT_EQ(image.pixelColor(PointAt(1, 25).x() + 1, y), colours.deletedWord) << dark;
        EXPECT_EQ(image.pixelColor(PointAt(1, 20).x() + 1, y), colours.deleted) << dark;
    }
    QApplication::setPalette(desktop);
}
