#include "ui/common/DialogBuilder.h"

#include "res/ResourceIds.h"
#include "ui/common/AnchorLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace ui {

namespace {

using res::ControlKind;
using res::ControlTemplate;

bool Has(const ControlTemplate& c, unsigned style) {
    return (c.style & style) != 0;
}

// Static texts and group boxes let clicks through to what lies under them, as on the
// system the templates were drawn for: a text widened to fit may reach into a button, and
// a group box lies over the controls of its group that come before it in the template.
QLabel* MakeLabel(const ControlTemplate& c, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (Has(c, res::kSunken)) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    return label;
}

QPushButton* MakeButton(const ControlTemplate& c, const QString& text, bool autoDefault,
                        QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(autoDefault);
    button->setDefault(Has(c, res::kDefaultButton));
    return button;
}

// The templates place a group's first control just below its caption, where the frame
// line runs through the middle of the caption; Qt's styles draw the line below it, across
// that control.
QGroupBox* MakeGroupBox(const QString& text, QWidget* parent) {
    auto* box = new QGroupBox(text, parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->lower();
    const int half = parent->fontMetrics().height() / 2;
    box->setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                       " margin-top: %1px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: %1px;"
                       " padding: 0 2px; }")
            .arg(half));
    return box;
}

QComboBox* MakeCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // What is typed stays as typed: Qt would complete it inline from the first entry it
    // begins, so /proj would become /proj-v2 unless the user noticed the selection.
    combo->setCompleter(nullptr);
    // Only a choice from the list selects an entry, as in a Windows drop-down combo; Qt
    // would also select a listed entry that the typed text spells when the field loses
    // focus, and report it as chosen.
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
    return combo;
}

QListView* MakeList(const ControlTemplate& c, const ListFactory& makeList, QWidget* parent) {
    QListView* list = makeList ? makeList(c, parent) : nullptr;
    if (list == nullptr) {
        list = new QListWidget(parent);
    }
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Has(c, res::kAlwaysVScroll) ? Qt::ScrollBarAlwaysOn
                                     : Has(c, res::kVScroll)     ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    if (!Has(c, res::kBorder)) {
        list->setFrameShape(QFrame::NoFrame);
    }
    return list;
}

QLineEdit* MakeEdit(const ControlTemplate& c, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromStdString(c.text), parent);
    edit->setFrame(Has(c, res::kBorder));
    edit->setReadOnly(Has(c, res::kReadOnly));
    return edit;
}

QWidget* MakeControl(const ControlTemplate& c, const char* context, bool autoDefault,
                     const ViewFactory& makeView, const ListFactory& makeList, QWidget* parent) {
    const QString text = TemplateText(context, c.text, c.mnemonic);
    switch (c.kind) {
    case ControlKind::Static:
        return MakeLabel(c, text, parent);
    case ControlKind::PushButton:
        return MakeButton(c, text, autoDefault, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::ComboDropDown:
        return MakeCombo(parent);
    case ControlKind::ListBox:
        return MakeList(c, makeList, parent);
    case ControlKind::Edit:
        return MakeEdit(c, parent);
    case ControlKind::GroupBox:
        return MakeGroupBox(text, parent);
    case ControlKind::TextView:
        return makeView ? makeView(c, parent) : new QWidget(parent);
    }
    return nullptr;
}

// A combo's rectangle includes its dropped-down list; closed it is as high as the style
// makes it, and the list shows as many entries as the rectangle leaves room for.
QRect ComboGeometry(QComboBox& combo, QRect rect) {
    const int closed = combo.sizeHint().height();
    const int itemHeight = std::max(1, combo.fontMetrics().height());
    combo.setMaxVisibleItems(std::max(1, (rect.height() - closed) / itemHeight));
    return QRect(rect.topLeft(), QSize(rect.width(), closed));
}

QRect Geometry(const ControlTemplate& c, QWidget& widget, const DialogUnits& units) {
    const QRect rect = units.Rect(c.x, c.y, c.w, c.h);
    switch (c.kind) {
    case ControlKind::ComboDropDown:
        return ComboGeometry(static_cast<QComboBox&>(widget), rect);
    default:
        return rect;
    }
}

// Labels, check boxes and buttons are as wide as their texts in the language shown; a
// text that a dialog sets in a control of its own (the status line) is its own matter.
bool FitsText(const ControlTemplate& c) {
    return (c.kind == ControlKind::Static && c.id == res::IDC_STATIC) ||
           c.kind == ControlKind::CheckBox || c.kind == ControlKind::PushButton;
}

bool HasDefaultButton(const res::DialogTemplate& dialogTemplate) {
    return std::any_of(dialogTemplate.controls.begin(), dialogTemplate.controls.end(),
                       [](const ControlTemplate& c) { return Has(c, res::kDefaultButton); });
}

QFont DialogFont(const res::DialogTemplate& dialogTemplate) {
    QStringList families;
    for (const std::string& family : dialogTemplate.fontFamilies) {
        families << QString::fromStdString(family);
    }
    QFont font;
    font.setFamilies(families);
    font.setPointSize(dialogTemplate.pointSize);
    return font;
}

} // namespace

DialogUnits BuildDialog(QDialog& dialog, const res::DialogTemplate& dialogTemplate,
                        const ViewFactory& makeView, const ListFactory& makeList) {
    dialog.setObjectName(QString::number(dialogTemplate.id));
    dialog.setProperty(kResourceIdProperty, dialogTemplate.id);
    dialog.setWindowTitle(TemplateText(dialogTemplate.context, dialogTemplate.caption));
    dialog.setFont(DialogFont(dialogTemplate));
    const DialogUnits units = DialogUnits::Of(dialog.font());
    const bool autoDefault = HasDefaultButton(dialogTemplate);
    const QSize size(units.X(dialogTemplate.width), units.Y(dialogTemplate.height));
    auto* layout = new AnchorLayout(size, &dialog);

    QWidget* previous = nullptr;
    for (const ControlTemplate& c : dialogTemplate.controls) {
        QWidget* widget =
            MakeControl(c, dialogTemplate.context, autoDefault, makeView, makeList, &dialog);
        if (c.id != res::IDC_STATIC) {
            widget->setObjectName(QString::number(c.id));
        }
        widget->setProperty(kResourceIdProperty, c.id);
        widget->setProperty(kTemplateStyleProperty, c.style);
        widget->setGeometry(Geometry(c, *widget, units));
        // The dialog places its own view of the text.
        if (c.kind != ControlKind::TextView) {
            layout->Add(widget, widget->geometry(), c.anchor, FitsText(c));
        }
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous) {
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
    dialog.resize(size);
    layout->activate();
    return units;
}

QString TemplateText(const char* context, const std::string& text, char mnemonic) {
    QString shown = QCoreApplication::translate(context, text.c_str());
    if (mnemonic != 0 && !shown.contains(u'&')) {
        shown += QStringLiteral("(&%1)").arg(QChar(mnemonic));
    }
    return shown;
}

// The Windows font is narrower than most fallbacks; a text never gets clipped.
void WidenToText(QWidget& widget) {
    if (AnchorLayout* layout =
            widget.parentWidget() ? AnchorLayout::Of(*widget.parentWidget()) : nullptr) {
        layout->FitToText(&widget);
        layout->activate();
        return;
    }
    widget.resize(std::max(widget.width(), widget.sizeHint().width()), widget.height());
}

QWidget* FindControl(const QWidget& dialog, int id) {
    return dialog.findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

} // namespace ui
