/*
 * Keeps the flat list, the folder tree and the filter toggles in step over one set of entries,
 * which the flat model owns and the tree model reads. Each filter change ends in ApplyFilter,
 * which works out the shown entry indices once and hands them to both models. Model resets drop
 * selection and open folders, so these are first saved as entry indices and node numbers and put
 * back afterwards. Which view is saved, restored or asked for the selection depends on
 * m_treeShown.
 */
#include "ui/main/ResultPane.h"

#include "ui/common/DialogBuilder.h"
#include "ui/common/TextConversion.h"
#include "ui/main/ResultList.h"
#include "ui/main/ResultListModel.h"
#include "ui/main/ResultTreeModel.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

using namespace engine;

namespace {

// The toggles in the order of the list's groups, then the merge states.
constexpr ResultKind kToggleKinds[] = {ResultKind::Changed, ResultKind::Moved, ResultKind::Added,
                                       ResultKind::Deleted, ResultKind::Unreadable};
// MergeState::None is left out, so entries without a merge state get no toggle.
constexpr MergeState kToggleStates[] = {MergeState::Untouched, MergeState::Taken,
                                        MergeState::Both, MergeState::Missing,
                                        MergeState::Unreadable};

// Rows next to each other under one parent become one range: selecting 200,000 rows
// one by one would take seconds.
QItemSelection SelectionOf(std::vector<QModelIndex> indices) {
    // Walks one step past the end so that the last run is closed as well. Rows 3, 4, 5, 9 under
    // one parent become the ranges 3 to 5 and 9 to 9. Only neighbours in the vector are joined, so
    // the indices should come in row order.
    QItemSelection selection;
    size_t first = 0;
    for (size_t i = 1; i <= indices.size(); ++i) {
        if (i < indices.size() && indices[i].parent() == indices[i - 1].parent() &&
            indices[i].row() == indices[i - 1].row() + 1) {
            continue;
        }
        if (first < indices.size()) {
            selection.select(indices[first], indices[i - 1]);
        }
        first = i;
    }
    return selection;
}

} // namespace

// The list must already hold a ResultListModel, as MakeView sets it, because the cast is
// unchecked. The tree model is built on that same model and has the tree view as its QObject
// parent.
ResultPane::ResultPane(QListView& list, QTreeView& tree, QWidget& filterRow,
                       QLineEdit& nameFilter, QPushButton& viewSwitch, QObject* parent)
    : QObject(parent), m_list(list), m_tree(tree), m_filterRow(filterRow),
      m_nameFilter(nameFilter), m_viewSwitch(viewSwitch),
      m_flatModel(*static_cast<ResultListModel*>(list.model())),
      m_treeModel(new ResultTreeModel(m_flatModel, &tree)),
      m_kindToggles(kKindCount, nullptr), m_mergeToggles(kMergeStateCount, nullptr) {
    m_tree.setModel(m_treeModel);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(&m_list),
                                    static_cast<QAbstractItemView*>(&m_tree)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    m_tree.setHeaderHidden(true);
    // Lets the view take one row's height for all rows instead of measuring each, which matters
    // for long results.
    m_tree.setUniformRowHeights(true);
    m_tree.setTextElideMode(Qt::ElideNone);
    m_tree.setFont(list.font());
    m_tree.hide();
    auto* row = new QHBoxLayout(&m_filterRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The stretch stays the last item of the row; AddToggle counts on it when it picks its insert
    // position.
    row->addStretch();
    m_nameFilter.setPlaceholderText(tr("名前で絞り込み"));
    m_nameFilter.setClearButtonEnabled(true);
    m_nameFilter.setAccessibleName(tr("名前で絞り込み"));
    // textEdited follows the user's edits, not setText, so a name set from code doesn't reach the
    // filter by this path.
    connect(&m_nameFilter, &QLineEdit::textEdited, this, &ResultPane::NameEdited);
    connect(&m_viewSwitch, &QPushButton::clicked, this, [this] {
        ShowTree(!m_treeShown);
        // Only a click on the button emits this; a direct call of ShowTree switches without the
        // signal.
        emit viewSwitched(m_treeShown);
    });
    UpdateSwitchText();
}

QAbstractItemView& ResultPane::ShownView() const {
    return m_treeShown ? static_cast<QAbstractItemView&>(m_tree) : m_list;
}

// The order matters: the tree and the toggle counts are built from the entries the list has just
// received. The first level is opened last because the model resets in ApplyFilter collapse the
// tree.
void ResultPane::Fill(const RunResult& result) {
    resultlist::Fill(m_list, result);
    m_treeModel->Reset(result.Root(Side::New), result.Root(Side::Old));
    MakeToggles(result);
    ApplyFilter();
    OpenFirstLevel();
}

// The list is emptied first, since the tree rebuilds itself from the list's entries. m_filter is
// kept, so the next result starts with the same filters.
void ResultPane::Clear() {
    resultlist::Clear(m_list);
    m_treeModel->Reset({}, {});
    RemoveToggles();
}

void ResultPane::RemoveToggles() {
    for (QToolButton*& toggle : m_kindToggles) {
        delete toggle;
        // The null tells HideTaken, KindToggle and MergeToggle that there is no such toggle now.
        toggle = nullptr;
    }
    for (QToolButton*& toggle : m_mergeToggles) {
        delete toggle;
        toggle = nullptr;
    }
}

void ResultPane::SetEnabled(bool enabled) {
    for (QWidget* widget : {static_cast<QWidget*>(&m_list), static_cast<QWidget*>(&m_tree),
                            &m_filterRow, static_cast<QWidget*>(&m_nameFilter)}) {
        widget->setEnabled(enabled);
    }
}

// A toggle for each group the result holds, and with a merge root one for each merge
// state met; a group toggled off stays off for the next run.
void ResultPane::MakeToggles(const RunResult& result) {
    RemoveToggles();
    // Counts come from all entries, not the shown ones, so a group that is filtered out keeps its
    // toggle and its number.
    const GroupCounts counts = GroupCounts::Of(m_flatModel.Entries());
    for (ResultKind kind : kToggleKinds) {
        const size_t at = static_cast<size_t>(kind);
        if (counts.kinds[at] > 0) {
            m_kindToggles[at] =
                AddToggle(ResultListModel::KindName(kind), counts.kinds[at], m_filter.kinds[at]);
        }
    }
    if (!result.HasMerge()) {
        return;
    }
    for (MergeState state : kToggleStates) {
        const size_t at = static_cast<size_t>(state);
        if (counts.mergeStates[at] > 0) {
            m_mergeToggles[at] = AddToggle(ResultListModel::MergeStateName(state),
                                           counts.mergeStates[at], m_filter.mergeStates[at]);
        }
    }
}

QToolButton* ResultPane::AddToggle(const QString& name, size_t count, bool& shown) {
    auto* toggle = new QToolButton(&m_filterRow);
    // The English locale groups the digits: 12345 is shown as "12,345".
    toggle->setText(name + QLatin1Char(' ') + QLocale(QLocale::English).toString(qulonglong(count)));
    // Squeezed in a narrow window, the toggle still says all in its tooltip.
    toggle->setToolTip(toggle->text());
    toggle->setCheckable(true);
    // Set before the connection below, so that taking over the stored state doesn't run the
    // filter.
    toggle->setChecked(shown);
    toggle->setFocusPolicy(Qt::TabFocus);
    auto* row = static_cast<QHBoxLayout*>(m_filterRow.layout());
    // Tab reaches the toggles after the name field, left to right, then the list.
    QWidget* before = row->count() > 1 ? row->itemAt(row->count() - 2)->widget() : &m_nameFilter;
    // Goes in just before the stretch. With two toggles the row counts 3 items: the last toggle is
    // item 1, and the new one is put at 2.
    row->insertWidget(row->count() - 1, toggle);
    QWidget::setTabOrder(before, toggle);
    toggle->show();
    // The lambda keeps a reference to a flag inside m_filter, so that flag must stay at its
    // address for as long as the toggle lives.
    connect(toggle, &QToolButton::toggled, this, [this, &shown](bool on) {
        shown = on;
        ApplyFilter();
    });
    return toggle;
}

// With a toggle present, its toggled signal does the work, and nothing happens if it already
// stands as asked. Without one, the flag is stored directly, and a toggle made for a later result
// starts from it.
void ResultPane::HideTaken(bool hide) {
    const size_t taken = static_cast<size_t>(MergeState::Taken);
    if (QToolButton* toggle = m_mergeToggles[taken]) {
        toggle->setChecked(!hide); // applies the filter
    } else {
        m_filter.mergeStates[taken] = !hide;
        ApplyFilter();
    }
}

QToolButton* ResultPane::KindToggle(ResultKind kind) const {
    return m_kindToggles[static_cast<size_t>(kind)];
}

QToolButton* ResultPane::MergeToggle(MergeState state) const {
    return m_mergeToggles[static_cast<size_t>(state)];
}

void ResultPane::NameEdited() {
    m_filter.name = ui::TextBytes(m_nameFilter.text());
    ApplyFilter();
}

// Selection and open folders must be read before the models reset, because the resets lose them.
// Folders are reopened before Restore, so that it scrolls in the tree's final layout.
void ResultPane::ApplyFilter() {
    const Held held = Hold();
    const std::vector<int> expanded = ExpandedFolders();
    std::vector<int> rows = m_filter.ShownRows(m_flatModel.Entries());
    // The tree gets the rows first, as the list's call moves them away.
    m_treeModel->SetRows(rows);
    m_flatModel.SetRows(std::move(rows));
    ExpandFolders(expanded);
    Restore(held);
    emit filtersChanged();
}

int ResultPane::ShownCount() const {
    return m_flatModel.rowCount();
}

// Takes an index of either model: a flat row leads to its entry through the shown rows, a tree
// index through its node.
int ResultPane::EntryOf(const QModelIndex& index) const {
    if (!index.isValid()) {
        return -1;
    }
    if (index.model() == &m_flatModel) {
        return m_flatModel.EntryIndex(index.row());
    }
    return m_treeModel->Tree().At(m_treeModel->NodeOf(index)).entry;
}

// The index belongs to the view now shown; it is invalid when the filters hide the entry.
QModelIndex ResultPane::IndexOfEntry(int entry) const {
    if (m_treeShown) {
        return m_treeModel->IndexOf(m_treeModel->Tree().NodeOfEntry(entry));
    }
    const int row = m_flatModel.RowOfEntry(entry);
    return row < 0 ? QModelIndex() : m_flatModel.index(row);
}

// Holds entry indices instead of model indexes, since those would not survive a reset and mean
// nothing in the other view.
ResultPane::Held ResultPane::Hold() const {
    const QAbstractItemView& view = ShownView();
    Held held;
    held.current = EntryOf(view.currentIndex());
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes()) {
        if (const int entry = EntryOf(index); entry >= 0) {
            held.selected.push_back(entry);
        }
    }
    // Selected indexes can come in any order. SelectedEntry searches this vector by halves, and
    // Restore needs neighbours side by side to form ranges.
    std::sort(held.selected.begin(), held.selected.end());
    return held;
}

// Entries the filters now hide drop out of the selection for good: the next Hold reads only what
// the view has selected, so showing them again doesn't reselect them.
void ResultPane::Restore(const Held& held) {
    QAbstractItemView& view = ShownView();
    std::vector<QModelIndex> indices;
    for (int entry : held.selected) {
        if (const QModelIndex index = IndexOfEntry(entry); index.isValid()) {
            indices.push_back(index);
        }
    }
    QItemSelectionModel& selection = *view.selectionModel();
    if (held.current >= 0) {
        if (const QModelIndex current = IndexOfEntry(held.current); current.isValid()) {
            if (m_treeShown) {
                // Opens each folder above the current file so that its row can be seen. Other
                // selected files may stay inside closed folders.
                for (QModelIndex up = current.parent(); up.isValid(); up = up.parent()) {
                    m_tree.expand(up);
                }
            }
            // NoUpdate moves the current index without touching the selection, which the last step
            // replaces as a whole.
            selection.setCurrentIndex(current, QItemSelectionModel::NoUpdate);
            view.scrollTo(current);
        }
    }
    selection.select(SelectionOf(std::move(indices)), QItemSelectionModel::ClearAndSelect);
}

// Walks down from the root through open folders only, using a stack of parents still to visit. A
// folder open inside a closed one is therefore not recorded.
std::vector<int> ResultPane::ExpandedFolders() const {
    std::vector<int> expanded;
    std::vector<QModelIndex> pending{QModelIndex()};
    while (!pending.empty()) {
        const QModelIndex parent = pending.back();
        pending.pop_back();
        for (int row = 0; row < m_treeModel->rowCount(parent); ++row) {
            const QModelIndex child = m_treeModel->index(row, 0, parent);
            if (m_tree.isExpanded(child)) {
                expanded.push_back(m_treeModel->NodeOf(child));
                pending.push_back(child);
            }
        }
    }
    return expanded;
}

void ResultPane::ExpandFolders(const std::vector<int>& folders) {
    for (int folder : folders) {
        // A folder with no shown row has no index and is skipped; when a later filter brings it
        // back, it is no longer remembered as open.
        if (const QModelIndex index = m_treeModel->IndexOf(folder); index.isValid()) {
            m_tree.expand(index);
        }
    }
}

void ResultPane::OpenFirstLevel() {
    for (int row = 0; row < m_treeModel->rowCount(); ++row) {
        m_tree.expand(m_treeModel->index(row, 0));
    }
}

void ResultPane::ShowTree(bool tree) {
    if (tree == m_treeShown) {
        return;
    }
    // Read before the view is hidden, because a hidden widget loses the focus.
    const bool hadFocus = ShownView().hasFocus();
    // Must come before m_treeShown changes: Hold reads the view being left, while Restore below
    // finds the same entries in the view being entered.
    const Held held = Hold();
    ShownView().hide();
    m_treeShown = tree;
    ShownView().show();
    Restore(held);
    if (hadFocus) {
        ShownView().setFocus();
    }
    UpdateSwitchText();
}

// The button names the view it switches to, with its access key in either language.
void ResultPane::UpdateSwitchText() {
    static const char* const kToList = QT_TRANSLATE_NOOP("CCompareDlg", "リスト表示");
    static const char* const kToTree = QT_TRANSLATE_NOOP("CCompareDlg", "ツリー表示");
    m_viewSwitch.setText(ui::TemplateText("CCompareDlg", m_treeShown ? kToList : kToTree, 'V'));
}

std::optional<ResultEntry> ResultPane::SelectedEntry() const {
    const Held held = Hold();
    // The current file can lie outside the selection, for example after a Ctrl+click that
    // deselects it.
    if (held.current >= 0 && std::binary_search(held.selected.begin(), held.selected.end(),
                                                held.current)) {
        return m_flatModel.Entries()[static_cast<size_t>(held.current)];
    }
    if (held.selected.empty()) {
        return std::nullopt;
    }
    return m_flatModel.Entries()[static_cast<size_t>(held.selected.front())];
}

std::vector<ResultEntry> ResultPane::SelectedEntries() const {
    std::vector<int> indices = Hold().selected;
    if (m_treeShown) {
        for (const QModelIndex& index : m_tree.selectionModel()->selectedIndexes()) {
            const int node = m_treeModel->NodeOf(index);
            if (m_treeModel->Tree().IsFolder(node)) {
                const std::vector<int> below = m_treeModel->Tree().ShownEntriesBelow(node);
                indices.insert(indices.end(), below.begin(), below.end());
            }
        }
        // A file may be selected both itself and through its folder. File 4 with a folder holding
        // 3 and 4 gives 4, 3, 4; sorting brings the equal ones together, and unique leaves 3, 4.
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    }
    std::vector<ResultEntry> entries;
    entries.reserve(indices.size());
    for (int index : indices) {
        entries.push_back(m_flatModel.Entries()[static_cast<size_t>(index)]);
    }
    return entries;
}
