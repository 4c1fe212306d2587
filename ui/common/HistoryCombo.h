#pragma once

#include <string>

class QComboBox;

// The combo box operations the history needs, in bytes (each entry keeps its bytes in
// Qt::UserRole, so a path that is not UTF-8 survives). Entries go only where the caller
// puts them, as CB_INSERTSTRING does.
namespace ui {

// Inserts the entry at index (-1: at the end). Returns its index, or -1 when index lies
// beyond the end: the insertion is refused (QComboBox itself would append).
int ComboInsertString(QComboBox& combo, int index, const std::string& entry);

// The index of the entry equal to text ignoring case (CB_FINDSTRINGEXACT), or -1.
int ComboFindStringExact(const QComboBox& combo, const std::string& text);

// The bytes of the entry at index; empty when there is none.
std::string ComboGetLBText(const QComboBox& combo, int index);

// Deletes the entry at index. Returns the number of entries left, or -1 when there is
// no such entry.
int ComboDeleteString(QComboBox& combo, int index);

// Shows a bound value in the combo (refreshing): selects the entry equal to it ignoring
// case when there is one, else puts the value into the edit field. Never a different
// entry, e.g. never /proj-v2 for /proj.
void ComboShowValue(QComboBox& combo, const std::string& value);

// The bytes of the edit field.
std::string ComboEditText(const QComboBox& combo);

// The directory of a history entry: the text without its leading blanks and tabs.
std::string WithoutLeadingBlanks(const std::string& text);

} // namespace ui
