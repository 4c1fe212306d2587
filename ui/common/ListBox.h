#pragma once

#include <string>

class QListWidget;

// The list box operations of the dialogs, in bytes (each item keeps its bytes in
// Qt::UserRole).
namespace ui {

// LB_ADDSTRING: in a list box whose template has the sorted style, the entry takes its
// place in ascending order ignoring letter case (after entries that compare equal);
// otherwise it goes to the end. Returns its index.
int ListBoxAddString(QListWidget& list, const std::string& entry);

// The number of entries.
int ListBoxGetCount(const QListWidget& list);

// The bytes of the entry at index; empty when there is none.
std::string ListBoxGetText(const QListWidget& list, int index);

// The selected index, -1 when nothing is selected.
int ListBoxGetCurSel(const QListWidget& list);

// Deletes the entry at index; afterwards nothing is selected when it was the selected
// one. Returns the number of entries left, or -1 when there is no such entry.
int ListBoxDeleteString(QListWidget& list, int index);

} // namespace ui
