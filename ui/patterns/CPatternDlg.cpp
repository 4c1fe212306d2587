/*
 * Edits the patterns in the list widget, so the caller's vector stays as it was until accept
 * copies the rows back and saves them. The constructor builds the controls, wires the buttons and
 * fills the list. Add and delete work on the widget alone and enable OK, which starts disabled.
 */
#include "ui/patterns/CPatternDlg.h"

#include "platform/PatternFile.h"
#include "res/PatternDlgTemplate.h"
#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Interaction.h"
#include "ui/common/ListBox.h"
#include "ui/common/TextConversion.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The edit field stops taking characters here.
constexpr int kMaxPatternChars = 20;

} // namespace

// Both pointers are kept, so the caller's objects must outlive the dialog. Either may be null:
// without patterns the list starts empty and accept stores nothing; without a file name nothing is
// written.
CPatternDlg::CPatternDlg(std::vector<std::string>* patterns, const std::string* patternFile,
                         QWidget* parent)
    : QDialog(parent), m_pPatterns(patterns), m_pPatternFile(patternFile) {
    ui::BuildDialog(*this, res::PatternDlgTemplate());
    m_patternList = ui::control<QListWidget>(*this, res::IDC_PATTERN_LIST);
    m_patternEdit = ui::control<QLineEdit>(*this, res::IDC_PATTERN_EDIT);
    m_okButton = ui::control<QPushButton>(*this, res::IDOK);
    m_deleteButton = ui::control<QPushButton>(*this, res::IDC_PATTERN_DELETE);

    connect(m_okButton, &QPushButton::clicked, this, &CPatternDlg::accept);
    connect(ui::control<QPushButton>(*this, res::IDCANCEL), &QPushButton::clicked, this,
            &CPatternDlg::reject);
    connect(ui::control<QPushButton>(*this, res::IDC_PATTERN_ADD), &QPushButton::clicked, this,
            &CPatternDlg::OnAdd);
    connect(m_deleteButton, &QPushButton::clicked, this, &CPatternDlg::OnDelete);
    connect(m_patternList, &QListWidget::itemSelectionChanged, this, &CPatternDlg::OnSelchangeList);
    // Comes last because it uses the control pointers fetched above.
    OnInitDialog();
}

// The edit's own limit keeps the text within 20 characters, so taking it over cannot fail.
void CPatternDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        m_newPattern = ui::TextBytes(m_patternEdit->text());
    } else {
        m_patternEdit->setText(ui::DisplayText(m_newPattern));
    }
}

void CPatternDlg::OnInitDialog() {
    m_patternEdit->setMaxLength(kMaxPatternChars);
    UpdateData(false);
    if (m_pPatterns) {
        for (const std::string& pattern : *m_pPatterns) {
            ui::ListBoxAddString(*m_patternList, pattern);
        }
    }
    m_deleteButton->setEnabled(false);
    m_okButton->setEnabled(false);
    m_patternEdit->setFocus();
}

void CPatternDlg::OnAdd() {
    UpdateData(true);
    // Inner spaces go too: "* .c" becomes "*.c", and input of spaces alone ends up empty and is
    // not added.
    std::erase(m_newPattern, ' ');
    if (m_newPattern.empty()) {
        return;
    }
    for (int i = 0; i < ui::ListBoxGetCount(*m_patternList); ++i) {
        // Compared byte for byte, so "*.c" and "*.C" are two patterns. A duplicate leaves OK as it
        // was.
        if (ui::ListBoxGetText(*m_patternList, i) == m_newPattern) {
            return;
        }
    }
    ui::ListBoxAddString(*m_patternList, m_newPattern);
    m_okButton->setEnabled(true);
}

void CPatternDlg::OnDelete() {
    const int selected = ui::ListBoxGetCurSel(*m_patternList);
    // The delete button is enabled on each selection change, even one that leaves nothing
    // selected, so a negative index has to be handled.
    if (selected < 0) {
        return;
    }
    ui::ListBoxDeleteString(*m_patternList, selected);
    // Set after the deletion, because removing the selected row can itself signal a selection
    // change, whose slot enables the button.
    m_deleteButton->setEnabled(false);
    m_okButton->setEnabled(true);
}

void CPatternDlg::OnSelchangeList() {
    m_deleteButton->setEnabled(true);
}

void CPatternDlg::accept() {
    if (m_pPatterns) {
        m_pPatterns->clear();
        for (int i = 0; i < ui::ListBoxGetCount(*m_patternList); ++i) {
            m_pPatterns->push_back(ui::ListBoxGetText(*m_patternList, i));
        }
        // Needs the rebuilt vector, and stays inside the null check because it dereferences
        // m_pPatterns.
        SavePatternFile();
    }
    UpdateData(true);
    QDialog::accept();
}

// The list is taken over even when the file cannot be written; the user learns that the
// change will not survive a restart.
void CPatternDlg::SavePatternFile() {
    if (!m_pPatternFile || platform::SavePatterns(*m_pPatternFile, *m_pPatterns)) {
        return;
    }
    // Read at once, before the translation and string calls below can overwrite it.
    const int error = errno;
    ui::ShowMessageBox(
        this,
        tr("拡張子の登録を保存できませんでした。\n%1\n%2")
            .arg(ui::DisplayText(*m_pPatternFile), QString::fromLocal8Bit(std::strerror(error))),
        ui::MessageIcon::Error);
}
