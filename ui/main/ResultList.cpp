#include "ResultList.h"

#include "ListBox.h"
#include "TextConversion.h"

#include <QFontMetrics>
#include <QListWidget>

namespace resultlist {

namespace {

constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kPathRole = Qt::UserRole + 2;

QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QListWidgetItem* MakeItem(ResultKind kind, const std::string& path) {
    const std::string entry = ResultTag(kind) + path;
    const QString shown = ui::NameDisplayText(entry);
    auto* item = new QListWidgetItem(shown);
    // The entry's bytes as every list box item keeps them, then the entry's parts.
    item->setData(Qt::UserRole, Bytes(entry));
    item->setData(kKindRole, static_cast<int>(kind));
    item->setData(kPathRole, Bytes(path));
    // The list is as wide as the window allows; a long path is read in full here.
    item->setToolTip(shown);
    return item;
}

// All items are one line of the same font, so the view measures only one, its last; its
// width is the widest entry's, so that the horizontal scroll bar reaches every end.
void SizeRows(QListWidget& list, int widest) {
    if (list.count() == 0) {
        return;
    }
    const QFontMetrics metrics(list.font());
    list.item(list.count() - 1)->setSizeHint(QSize(widest + 2 * metrics.averageCharWidth(), metrics.height()));
}

} // namespace

void Fill(QListWidget& list, const std::vector<std::string>& changed,
          const std::vector<std::string>& added, const std::vector<std::string>& deleted) {
    ui::ListBoxResetContent(list);
    list.setUniformItemSizes(true);
    list.setUpdatesEnabled(false);
    const QFontMetrics metrics(list.font());
    int widest = 0;
    const std::pair<ResultKind, const std::vector<std::string>*> sets[] = {
        {ResultKind::Changed, &changed}, {ResultKind::Added, &added}, {ResultKind::Deleted, &deleted}};
    for (const auto& [kind, paths] : sets) {
        for (const std::string& path : *paths) {
            QListWidgetItem* item = MakeItem(kind, path);
            widest = std::max(widest, metrics.horizontalAdvance(item->text()));
            list.addItem(item);
        }
    }
    SizeRows(list, widest);
    list.setUpdatesEnabled(true);
}

std::optional<ResultEntry> Selected(const QListWidget& list) {
    const int index = ui::ListBoxGetCurSel(list);
    if (index < 0) {
        return std::nullopt;
    }
    const QListWidgetItem* item = list.item(index);
    const QByteArray path = item->data(kPathRole).toByteArray();
    return ResultEntry{static_cast<ResultKind>(item->data(kKindRole).toInt()),
                       std::string(path.constData(), static_cast<size_t>(path.size()))};
}

} // namespace resultlist
