// The result command that opens the difference viewer.
#include "ui/main/CCompareDlg.h"

#include "ui/viewer/CDiffViewDlg.h"

using namespace engine;

void CCompareDlg::OnDblclkResultList() {
    const std::optional<ResultEntry> entry = SelectedResult();
    if (!entry) {
        return;
    }
    CDiffViewDlg dlg;
    dlg.StartWithLineOptions(m_lineOptions);
    if (entry->kind == ResultKind::Moved) {
        // The two files at their own paths: the old one at the path it had.
        dlg.m_newRoot = m_result.Root(Side::New) + entry->relPath;
        dlg.m_oldRoot = m_result.Root(Side::Old) + entry->fromPath;
    } else {
        dlg.m_relPath = entry->relPath;
        // The roots of the run that listed the entry; a side the file is missing from
        // stays empty, so the viewer lists the other side alone.
        if (entry->kind != ResultKind::Deleted) {
            dlg.m_newRoot = m_result.Root(Side::New);
        }
        if (entry->kind != ResultKind::Added) {
            dlg.m_oldRoot = m_result.Root(Side::Old);
        }
    }
    setWindowState(windowState() | Qt::WindowMinimized);
    dlg.exec();
    // Shown again as it was before, without taking the activation from the window the
    // user turns to next.
    const bool withoutActivating = testAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
}
