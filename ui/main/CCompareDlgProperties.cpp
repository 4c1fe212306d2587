// The result commands that show a file's properties: the right-button menu of the result
// list, the properties command and the merge history's promotion.
#include "ui/main/CCompareDlg.h"

#include "platform/SettingsDir.h"
#include "res/ResourceIds.h"
#include "ui/common/HistoryCombo.h"
#include "ui/common/Interaction.h"
#include "ui/common/PopupMenu.h"
#include "ui/main/QuitRequest.h"
#include "ui/main/ResultPane.h"
#include "ui/merge/OpenMergeView.h"
#include "ui/properties/CMergePropertyDlg.h"
#include "ui/properties/CPropertyDlg.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

using namespace engine;

namespace {

// Popup 1 of menu 129, "右クリック2".
constexpr int kResultListPopup = 1;

// Sees every right-button press addressed to the main window or one of its controls
// before the control does, as the dialog's message pre-translation did.
class CRightButtonFilter : public QObject {
public:
    explicit CRightButtonFilter(CCompareDlg& dlg) : QObject(&dlg), m_dlg(dlg) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !receiver->isWidgetType() ||
            static_cast<QWidget*>(receiver)->window() != &m_dlg) {
            return false;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::RightButton &&
               m_dlg.PreTranslateRightButton(mouse->globalPosition().toPoint());
    }

private:
    CCompareDlg& m_dlg;
};

} // namespace

void CCompareDlg::InstallRightButtonMenu() {
    qApp->installEventFilter(new CRightButtonFilter(*this));
}

bool CCompareDlg::PreTranslateRightButton(const QPoint& cursor) {
    QAbstractItemView& view = m_resultPane->ShownView();
    const QRect listRect(view.mapToGlobal(QPoint(0, 0)), view.size());
    activateWindow();
    if (!listRect.contains(cursor)) {
        return false;
    }
    // The list's commands wait for the window's work to end.
    if (m_work.IsRunning()) {
        return true;
    }
    // A press on an entry selects it, so the menu is for the entry under the cursor; below
    // the last entry it acts on the one already selected.
    // A press on a row of the selection keeps the selection, for the copy of several files.
    const QModelIndex row = view.indexAt(view.viewport()->mapFromGlobal(cursor));
    if (row.isValid() && view.isEnabled()) {
        if (view.selectionModel()->isSelected(row)) {
            view.selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        } else {
            view.setCurrentIndex(row);
        }
    }
    const bool canCopy = CanCopySelection();
    if (!SelectedResult() && !canCopy) {
        return true;
    }
    std::unique_ptr<QMenu> menu = ui::LoadPopupMenu(kResultListPopup, this);
    for (QAction* action : menu->actions()) {
        if (ui::MenuCommand(action) == res::ID_PROPERTIES) {
            action->setEnabled(SelectedResult().has_value());
        } else if (ui::MenuCommand(action) == res::ID_COPY_SELECTION_TO_MERGE) {
            // Without a merge folder there is nowhere to copy to.
            if (!m_useMerge || ui::WithoutLeadingBlanks(m_mergeDir).empty()) {
                menu->removeAction(action);
            }
            action->setEnabled(canCopy);
        }
    }
    QAction* chosen = ui::CurrentInteraction().PopupMenu(*menu, cursor);
    activateWindow();
    // The command comes after the press has been handled, as a posted command would.
    if (ui::MenuCommand(chosen) == res::ID_PROPERTIES) {
        QTimer::singleShot(0, this, &CCompareDlg::OnProperties);
    } else if (ui::MenuCommand(chosen) == res::ID_COPY_SELECTION_TO_MERGE) {
        QTimer::singleShot(0, this, &CCompareDlg::OnCopySelectionToMerge);
    }
    return true;
}

void CCompareDlg::OnProperties() {
    const std::optional<ResultEntry> entry = SelectedResult();
    if (m_work.IsRunning() || !entry || !TakeOverMerge()) {
        return;
    }
    // The merge directory is not required to exist: the copy creates it.
    const std::string mergeRoot = ui::WithoutLeadingBlanks(m_mergeDir);
    if (m_useMerge && !mergeRoot.empty()) {
        CMergePropertyDlg dlg;
        dlg.m_relPath = entry->relPath;
        dlg.m_oldRelPath = entry->fromPath;
        dlg.m_newRoot = m_result.Root(Side::New);
        dlg.m_oldRoot = m_result.Root(Side::Old);
        dlg.m_mergeRoot = mergeRoot;
        dlg.m_openMergeView = mergeview::OpenMergeView;
        connect(&QuitRequest::Instance(), &QuitRequest::requested, &dlg, &CMergePropertyDlg::Quit);
        dlg.exec();
        PromoteHistory(*m_mergeCombo, platform::kMergeHistorySection, mergeRoot);
        return;
    }
    CPropertyDlg dlg;
    dlg.m_relPath = entry->relPath;
    dlg.m_oldRelPath = entry->fromPath;
    dlg.m_newRoot = m_result.Root(Side::New);
    dlg.m_oldRoot = m_result.Root(Side::Old);
    dlg.exec();
}
