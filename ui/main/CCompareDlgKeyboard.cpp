// The main window from the keyboard: the tab order, Return and Escape, and the names that
// a screen reader gives the controls.
#include "ui/main/CCompareDlg.h"

#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeView>

namespace {

// Top to bottom, left to right, as the window shows them.
constexpr int kTabOrder[] = {
    res::IDC_IGNORE_LINE_ENDS, res::IDC_NEW_DIR,    res::IDC_BROWSE_NEW, res::IDC_FIND_MOVES,
    res::IDC_OLD_DIR,
    res::IDC_BROWSE_OLD,       res::IDC_USE_MERGE,  res::IDC_MERGE_DIR,  res::IDC_BROWSE_MERGE,
    res::IDC_IGNORE_ALL_SPACE, res::IDC_IGNORE_SPACE_CHANGE, res::IDC_IGNORE_CASE,
    res::IDC_IGNORE_BLANK_LINES,
    res::IDC_SETTINGS,         res::IDC_MERGE_ALL,  res::IDC_START,      res::IDC_STOP,
    res::IDC_TREE_VIEW,        res::IDC_NAME_FILTER, res::IDC_RESULT_LIST, res::IDC_REPORT,
    res::IDC_HIDE_TAKEN,
};

// Each folder's label (its template text), field and browse button, and the name the
// button goes by: its caption alone says nothing of the folder.
struct FolderControls {
    const char* label;
    int field;
    int browse;
    const char* browseName;
};
const FolderControls kFolders[] = {
    {"新ディレクトリ", res::IDC_NEW_DIR, res::IDC_BROWSE_NEW,
     QT_TRANSLATE_NOOP("CCompareDlg", "新ディレクトリを指定")},
    {"旧ディレクトリ", res::IDC_OLD_DIR, res::IDC_BROWSE_OLD,
     QT_TRANSLATE_NOOP("CCompareDlg", "旧ディレクトリを指定")},
    {"マージディレクトリ", res::IDC_MERGE_DIR, res::IDC_BROWSE_MERGE,
     QT_TRANSLATE_NOOP("CCompareDlg", "マージディレクトリを指定")},
};

bool IsReturn(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           !(event.modifiers() & ~Qt::KeypadModifier);
}

QLabel* LabelWithText(const QWidget& dialog, const QString& text) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

void CCompareDlg::SetUpKeyboard() {
    for (size_t i = 1; i < std::size(kTabOrder); ++i) {
        QWidget::setTabOrder(ui::FindControl(*this, kTabOrder[i - 1]),
                             ui::FindControl(*this, kTabOrder[i]));
    }
    for (const FolderControls& folder : kFolders) {
        const QString name = ui::TemplateText("CCompareDlg", folder.label);
        QWidget* field = ui::FindControl(*this, folder.field);
        field->setAccessibleName(name);
        if (QLabel* label = LabelWithText(*this, name)) {
            label->setBuddy(field);
        }
        ui::FindControl(*this, folder.browse)->setAccessibleName(tr(folder.browseName));
    }
    m_resultList->setAccessibleName(tr("比較結果"));
    m_resultTree->setAccessibleName(tr("比較結果"));
    QWidget::setTabOrder(m_resultList, m_resultTree);
    for (QComboBox* combo : {m_newCombo, m_oldCombo, m_mergeCombo}) {
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    m_resultList->installEventFilter(this);
    m_resultTree->installEventFilter(this);
    m_newCombo->setFocus();
}

// One key must never throw a result away: neither Return nor Escape closes the window.
// Return on a push button presses it (the button's own handling).
void CCompareDlg::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && event->key() == Qt::Key_Escape) {
        OnStop();
    } else if (!IsReturn(*event)) {
        QDialog::keyPressEvent(event);
    }
}

// Return in a folder field is Start, on the result list the double-click.
bool CCompareDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !IsReturn(*static_cast<QKeyEvent*>(event))) {
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_resultList || watched == m_resultTree) {
        OnDblclkResultList();
    } else if (ui::FindControl(*this, res::IDC_START)->isEnabled()) {
        OnStart();
    }
    return true;
}
