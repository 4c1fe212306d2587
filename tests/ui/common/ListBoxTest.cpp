/*
 * Checks the ui::ListBox helpers on a QListWidget: adding in sorted or plain order, and deleting
 * with the selection kept right. The expected lists are written as joined entries, each followed
 * by a bar.
 */
#include "ui/common/ListBox.h"

#include "ui/common/DialogBuilder.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

std::string Entries(const QListWidget& list) {
    std::string joined;
    for (int i = 0; i < ui::ListBoxGetCount(list); ++i) {
        joined += ui::ListBoxGetText(list, i) + "|";
    }
    return joined;
}

void AddAll(QListWidget& list, std::initializer_list<const char*> entries) {
    for (const char* entry : entries) {
        ui::ListBoxAddString(list, entry);
    }
}

} // namespace

TEST(ListBox, SortedStyleKeepsAscendingOrderIgnoringCase) {
    QListWidget sorted;
    // The sorted style is read from this property, so it must be set before the first entry is
    // added.
    sorted.setProperty(ui::kTemplateStyleProperty, unsigned(res::kSorted));
    // Entries equal but for case keep the order they were added in: *.txt before *.TXT, A.h before
    // a.h.
    AddAll(sorted, {"b.c", "*.txt", "Makefile", "A.h", "*.TXT", "a.h", "\xE6\x96\xB0.x"});
    EXPECT_EQ(Entries(sorted), "*.txt|*.TXT|A.h|a.h|b.c|Makefile|\xE6\x96\xB0.x|");

    QListWidget unsorted;
    AddAll(unsorted, {"b", "A", "c"});
    EXPECT_EQ(Entries(unsorted), "b|A|c|");
}

TEST(ListBox, DeletingTheSelectedEntryLeavesNoSelection) {
    QListWidget list;
    AddAll(list, {"a", "b", "c", "d"});
    EXPECT_EQ(ui::ListBoxGetCurSel(list), -1);

    list.setCurrentRow(2);
    EXPECT_EQ(ui::ListBoxDeleteString(list, 0), 3); // another entry: the selection moves up
    EXPECT_EQ(ui::ListBoxGetCurSel(list), 1);
    // After the first deletion the list is b, c, d, so index 1 is the selected c. Qt itself would
    // move the current row to a neighbour; the helper must clear it.
    EXPECT_EQ(ui::ListBoxDeleteString(list, 1), 2);
    EXPECT_EQ(ui::ListBoxGetCurSel(list), -1);
    EXPECT_EQ(ui::ListBoxDeleteString(list, 2), -1);
    EXPECT_EQ(Entries(list), "b|d|");
}
