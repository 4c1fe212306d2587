#include "ui/common/AnchorLayout.h"

#include "res/DialogTemplate.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <map>

namespace ui {

namespace {

// One edge of a control as the window grows by delta: both anchors stretch it, the far
// one moves it, none keeps it centred.
void Follow(int& start, int& length, int delta, bool nearAnchor, bool farAnchor) {
    // With the window 50 wider, a control on both anchors gets 50 longer, one on the far anchor
    // moves by 50 and one on neither moves by 25. The near anchor alone changes nothing. The
    // length stops at 0 when the window shrinks below the base.
    if (nearAnchor && farAnchor) {
        length = std::max(0, length + delta);
    } else if (farAnchor) {
        start += delta;
    } else if (!nearAnchor) {
        start += delta / 2;
    }
}

// Spans that merely touch do not overlap: 0-20 and 20-40 give false.
bool Overlap(int top1, int bottom1, int top2, int bottom2) {
    return top1 < bottom2 && top2 < bottom1;
}

// The text of a button without its access-key marker: every '&' not followed by another.
QString ShownText(const QAbstractButton& button) {
    const QString text = button.text();
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // In "&&" the first is kept and the second dropped, so "Save && E&xit" becomes "Save &
        // Exit".
        if (text[i] != u'&' || (i + 1 < text.size() && text[i + 1] == u'&')) {
            shown += text[i];
        }
    }
    return shown;
}

} // namespace

AnchorLayout::AnchorLayout(QSize base, QWidget* parent)
    : QLayout(parent), m_base(base), m_minimum(base) {
    setContentsMargins(0, 0, 0, 0);
    // Qt then holds the window between minimumSize() and maximumSize().
    setSizeConstraint(QLayout::SetMinAndMaxSize);
}

AnchorLayout::~AnchorLayout() {
    // The layout owns its items, but deleting a QWidgetItem leaves the widget itself to its
    // parent.
    for (Entry& entry : m_entries) {
        delete entry.item;
    }
}

void AnchorLayout::Add(QWidget* widget, const QRect& baseRect, unsigned anchors, bool fitText) {
    addChildWidget(widget);
    m_entries.push_back({new QWidgetItem(widget), baseRect, anchors, fitText});
    invalidate();
}

void AnchorLayout::FitToText(QWidget* widget) {
    for (Entry& entry : m_entries) {
        if (entry.item->widget() == widget) {
            entry.fitText = true;
        }
    }
    invalidate();
}

void AnchorLayout::SetMinimum(QSize minimum) {
    m_minimum = minimum;
    invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item) {
    // An item that comes in through Qt's general interface has no template place, so its present
    // geometry serves as one, kept to the top left.
    m_entries.push_back({item, item->geometry(), res::kAnchorTopLeft, false});
}

QLayoutItem* AnchorLayout::itemAt(int index) const {
    // Qt walks a layout's items until it gets null, so an index past the end is a normal call.
    return index >= 0 && index < count() ? m_entries[static_cast<size_t>(index)].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index) {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    // The item now belongs to the caller; with its entry erased, the destructor will not delete
    // it.
    QLayoutItem* item = m_entries[static_cast<size_t>(index)].item;
    m_entries.erase(m_entries.begin() + index);
    return item;
}

int AnchorLayout::count() const {
    return static_cast<int>(m_entries.size());
}

QSize AnchorLayout::sizeHint() const {
    return m_base;
}

QSize AnchorLayout::minimumSize() const {
    return m_minimum;
}

// A window may take any size a screen gives it: where no control follows an edge, the room
// beyond stays empty, which is better than a maximised window that leaves part of the
// screen unpainted.
QSize AnchorLayout::maximumSize() const {
    return QSize(QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX);
}

Qt::Orientations AnchorLayout::expandingDirections() const {
    return Qt::Horizontal | Qt::Vertical;
}

QRect AnchorLayout::Anchored(const Entry& entry, QSize size) const {
    int x = entry.baseRect.x(), y = entry.baseRect.y();
    int w = entry.baseRect.width(), h = entry.baseRect.height();
    Follow(x, w, size.width() - m_base.width(), entry.anchors & res::kAnchorLeft,
           entry.anchors & res::kAnchorRight);
    Follow(y, h, size.height() - m_base.height(), entry.anchors & res::kAnchorTop,
           entry.anchors & res::kAnchorBottom);
    return QRect(x, y, w, h);
}

// A button's text needs its width and a character's room on either side; labels and
// check boxes say what they need themselves.
int AnchorLayout::TextWidth(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        const QFontMetrics metrics = button->fontMetrics();
        return metrics.horizontalAdvance(ShownText(*button)) + 2 * metrics.averageCharWidth();
    }
    return widget.sizeHint().width();
}

void AnchorLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    std::vector<QRect> placed;
    placed.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        placed.push_back(Anchored(entry, rect.size()).translated(rect.topLeft()));
    }
    // The places before any text was fitted; AlignColumns compares against them to tell a pushed
    // field from one that merely followed the window.
    const std::vector<QRect> anchored = placed;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].fitText && m_entries[i].item->widget() != nullptr) {
            FitText(i, placed);
        }
    }
    AlignColumns(anchored, placed);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (QWidget* widget = m_entries[i].item->widget()) {
            widget->setGeometry(placed[i]);
        } else {
            m_entries[i].item->setGeometry(placed[i]);
        }
    }
}

// A control that keeps to the right edge alone grows to the left, any other to the right;
// what lies in the room it takes, on the same rows, gives way: a stretching control ends
// (or begins) beside it, any other moves.
void AnchorLayout::FitText(size_t index, std::vector<QRect>& placed) const {
    const QWidget& widget = *m_entries[index].item->widget();
    QRect& fitted = placed[index];
    // A control is only ever widened; one with room to spare keeps its template width.
    const int grow = TextWidth(widget) - fitted.width();
    if (grow <= 0) {
        return;
    }
    const unsigned anchors = m_entries[index].anchors;
    const bool leftwards = (anchors & res::kAnchorRight) && !(anchors & res::kAnchorLeft);
    // The old edges tell which controls lay beside this one before it grew.
    const QRect before = fitted;
    if (leftwards) {
        fitted.setLeft(fitted.left() - grow);
    } else {
        fitted.setRight(fitted.right() + grow);
    }
    const int gap = widget.fontMetrics().averageCharWidth() / 2;
    for (size_t j = 0; j < m_entries.size(); ++j) {
        QRect& other = placed[j];
        if (j == index || !Overlap(fitted.top(), fitted.bottom(), other.top(), other.bottom())) {
            continue;
        }
        const bool stretches =
            (m_entries[j].anchors & res::kAnchorLeft) && (m_entries[j].anchors & res::kAnchorRight);
        // A label from 10 to 59 that needs 20 more now ends at 79. With a gap of 3, a field that
        // began at 65 begins at 83, and one already at 83 or beyond stays.
        if (!leftwards && other.left() > before.right() && other.left() <= fitted.right() + gap) {
            const int left = fitted.right() + 1 + gap;
            // A stretching control keeps its right edge and gives up width, down to one pixel; any
            // other keeps its width and shifts.
            stretches ? other.setLeft(std::min(left, other.right())) : other.moveLeft(left);
        } else if (leftwards && other.right() < before.left() &&
                   other.right() >= fitted.left() - gap) {
            const int right = fitted.left() - 1 - gap;
            stretches ? other.setRight(std::max(right, other.left())) : other.moveRight(right);
        }
    }
}

// Stretching fields that begin in one column in the template still do when a text pushed
// one of them: the others begin where the pushed one does.
void AnchorLayout::AlignColumns(const std::vector<QRect>& anchored,
                                std::vector<QRect>& placed) const {
    std::map<int, int> columns; // the template's left edge: the left edge pushed to
    const auto stretches = [this](size_t i) {
        return (m_entries[i].anchors & res::kAnchorLeft) &&
               (m_entries[i].anchors & res::kAnchorRight);
    };
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (stretches(i) && placed[i].left() > anchored[i].left()) {
            // Keyed by the template's edge, since fields of one column may by now stand apart; the
            // furthest push counts.
            int& left = columns[m_entries[i].baseRect.left()];
            left = std::max(left, placed[i].left());
        }
    }
    // A second pass, because a field earlier in the list may have to follow one pushed later. If
    // two fields began at 80 and one was pushed to 95, the other begins at 95 too and loses 15 of
    // its width.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const auto column = columns.find(m_entries[i].baseRect.left());
        if (stretches(i) && column != columns.end() && placed[i].left() < column->second) {
            placed[i].setLeft(std::min(column->second, placed[i].right()));
        }
    }
}

AnchorLayout* AnchorLayout::Of(const QWidget& dialog) {
    // The cast also gives null for a dialog without any layout.
    return dynamic_cast<AnchorLayout*>(dialog.layout());
}

} // namespace ui
