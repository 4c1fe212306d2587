/*
 * Keeps each combo entry in two forms: a display text, which is shown and searched, and the raw
 * bytes in the item data, which are read back. Indexes are checked before they reach Qt. A value
 * that matches no entry appears in the edit field alone.
 */
#include "ui/common/HistoryCombo.h"

#include "ui/common/TextConversion.h"

#include <QComboBox>

namespace ui {

int ComboInsertString(QComboBox& combo, int index, const std::string& entry) {
    if (index < -1 || index > combo.count()) {
        return -1;
    }
    const int at = index == -1 ? combo.count() : index;
    combo.insertItem(at, DisplayText(entry),
                     QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
    return at;
}

int ComboFindStringExact(const QComboBox& combo, const std::string& text) {
    return combo.findText(DisplayText(text), Qt::MatchFixedString);
}

std::string ComboGetLBText(const QComboBox& combo, int index) {
    if (index < 0 || index >= combo.count()) {
        return {};
    }
    const QByteArray bytes = combo.itemData(index).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

int ComboDeleteString(QComboBox& combo, int index) {
    if (index < 0 || index >= combo.count()) {
        return -1;
    }
    combo.removeItem(index);
    return combo.count();
}

void ComboShowValue(QComboBox& combo, const std::string& value) {
    if (int index = ComboFindStringExact(combo, value); index >= 0) {
        combo.setCurrentIndex(index);
        return;
    }
    // Dropping the selection also empties the edit field, so the text has to be set after it.
    combo.setCurrentIndex(-1);
    combo.setEditText(DisplayText(value));
}

std::string ComboEditText(const QComboBox& combo) {
    // Converts the text on show, even when an entry with stored bytes is selected.
    return TextBytes(combo.currentText());
}

std::string WithoutLeadingBlanks(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    // For blanks only, start is npos, on which substr would throw.
    return start == std::string::npos ? std::string() : text.substr(start);
}

} // namespace ui
