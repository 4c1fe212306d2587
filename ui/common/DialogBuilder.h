#pragma once

#include "res/DialogTemplate.h"
#include "ui/common/DialogUnits.h"

#include <QWidget>

#include <functional>

class QDialog;
class QListView;

namespace ui {

// The dynamic property that holds each control's resource number (IDC_STATIC for labels);
// non-label controls also carry it as their objectName, QString::number(id).
inline constexpr const char* kResourceIdProperty = "resourceId";
// The dynamic property that holds the template's style bits (res::ControlStyle).
inline constexpr const char* kTemplateStyleProperty = "templateStyle";

// Creates the controls of the template on the dialog, in template order, and places each
// from its dialog-unit rectangle with the base units of the dialog font; sets the caption,
// the font, the tab order (template order) and the client size, and lays the controls out
// by their anchors (AnchorLayout: the window grows where a control follows its edge, never
// below the template's size; the text view is the dialog's to place). Texts are the
// translations in the template's context. Returns the base units used.
//
// Controls: Static -> QLabel (plain text; a label, button or check box is widened to its
// text when the font here or the translation is wider, so nothing is clipped), PushButton ->
// QPushButton, CheckBox -> QCheckBox, ComboDropDown -> editable QComboBox (closed height
// from the style; no automatic insertion, no completion; typing never selects an entry),
// ListBox -> QListWidget (single selection; sorted insertion is ListBoxAddString's), or
// the list view that makeList returns for it (a view over a model of the dialog's own),
// set up alike,
// Edit -> QLineEdit (read-only with kReadOnly), GroupBox -> QGroupBox, TextView -> what
// makeView returns for it (the dialog's own view class), placed at first like every other
// control and then by the dialog.
// kAcceptFiles and kNotify are left to the dialog (its drop handling, its signals).
// In a template without a default button, no push button becomes default on Enter (Qt
// would promote the first auto-default one when the dialog is shown).
using ViewFactory = std::function<QWidget*(const res::ControlTemplate&, QWidget* parent)>;
using ListFactory = std::function<QListView*(const res::ControlTemplate&, QWidget* parent)>;
DialogUnits BuildDialog(QDialog& dialog, const res::DialogTemplate& dialogTemplate,
                        const ViewFactory& makeView = {}, const ListFactory& makeList = {});

// Widens a label to its text, never narrowing it, from now on: what the builder does for
// the template's texts, for the texts that a dialog sets in it.
void WidenToText(QWidget& widget);

// A template's text in the language shown: its translation in the context, else the text
// itself followed by its access key in the Japanese manner ("開始(&S)").
QString TemplateText(const char* context, const std::string& text, char mnemonic = 0);

// The control with the resource number, or null.
QWidget* FindControl(const QWidget& dialog, int id);

template <class T> T* control(const QWidget& dialog, int id) {
    return qobject_cast<T*>(FindControl(dialog, id));
}

} // namespace ui
