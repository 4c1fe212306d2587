#pragma once

#include <QLayout>
#include <QPointer>
#include <QRect>

#include <vector>

namespace ui {

// Places a dialog's controls where its template puts them at the template's size, and
// as the window grows keeps each control's edges at their distance from the window edges
// it is anchored to (res::Anchor). The window grows without limit either way, and never
// below the template's size.
//
// A control marked to fit its text is widened to it (to the left when it keeps to the
// right edge alone), and what lies in the room it took gives way: a longer translation
// never runs into the field beside it, and fields that begin in one column still do.
class AnchorLayout : public QLayout {
public:
    // base: the template's size in pixels.
    AnchorLayout(QSize base, QWidget* parent);
    ~AnchorLayout() override;

    // The control at its place at the template's size, in pixels.
    void Add(QWidget* widget, const QRect& baseRect, unsigned anchors, bool fitText);
    // From now on the control is widened to its text (a text set after building).
    void FitToText(QWidget* widget);
    // The smallest size the window may take; the template's size unless set.
    void SetMinimum(QSize minimum);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

    // The layout of the dialog, or null when it has none of this kind.
    static AnchorLayout* Of(const QWidget& dialog);

private:
    struct Entry {
        QLayoutItem* item;
        QRect baseRect;
        unsigned anchors;
        bool fitText;
    };

    QRect Anchored(const Entry& entry, QSize size) const;
    void FitText(size_t index, std::vector<QRect>& placed) const;
    void AlignColumns(const std::vector<QRect>& anchored, std::vector<QRect>& placed) const;
    static int TextWidth(const QWidget& widget);

    QSize m_base;
    QSize m_minimum;
    std::vector<Entry> m_entries;
};

} // namespace ui
