/*
 * Stores each entry of a QListWidget in two forms: the display text, which is shown and sorted by,
 * and the original bytes in Qt::UserRole, which are what callers get back. The binary search
 * behind sorted insertion needs a list that is already in order, so entries of a sorted list go in
 * through ListBoxAddString.
 */
#include "ui/common/ListBox.h"

#include "ui/common/DialogBuilder.h"
#include "ui/common/TextConversion.h"

#include <QListWidget>

namespace ui {

namespace {

// Without the property, toUInt gives 0 and the list counts as unsorted.
bool IsSorted(const QListWidget& list) {
    return (list.property(kTemplateStyleProperty).toUInt() & res::kSorted) != 0;
}

// The first index whose entry sorts after text, ignoring letter case.
int SortedPlace(const QListWidget& list, const QString& text) {
    // Adding "B" to a, b, c: middle 1 compares equal, so low becomes 2; c is greater, so high
    // becomes 2, the place after b.
    int low = 0;
    int high = list.count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (QString::compare(list.item(middle)->text(), text, Qt::CaseInsensitive) <= 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

} // namespace

int ListBoxAddString(QListWidget& list, const std::string& entry) {
    auto* item = new QListWidgetItem(DisplayText(entry));
    item->setData(Qt::UserRole, QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
    const int index = IsSorted(list) ? SortedPlace(list, item->text()) : list.count();
    list.insertItem(index, item);
    return index;
}

int ListBoxGetCount(const QListWidget& list) {
    return list.count();
}

std::string ListBoxGetText(const QListWidget& list, int index) {
    const QListWidgetItem* item = list.item(index);
    if (!item) {
        return {};
    }
    const QByteArray bytes = item->data(Qt::UserRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

int ListBoxGetCurSel(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

int ListBoxDeleteString(QListWidget& list, int index) {
    if (index < 0 || index >= list.count()) {
        return -1;
    }
    // Read before the removal, which shifts the rows and can make Qt select a neighbour; clearing
    // the selection undoes that.
    const bool wasSelected = ListBoxGetCurSel(list) == index;
    delete list.takeItem(index);
    if (wasSelected) {
        list.clearSelection();
    }
    return list.count();
}

} // namespace ui
