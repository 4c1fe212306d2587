/*
 * Shows a file's location, times and size in the new and old trees, with OK as its only wired
 * button. The first show event fills the title and both groups from the public members, so those
 * must be set before it.
 */
#include "ui/properties/CPropertyDlg.h"

#include "ui/common/DialogBuilder.h"
#include "ui/properties/FileFacts.h"
#include "res/PropertyDlgTemplate.h"
#include "res/ResourceIds.h"

#include <QPushButton>

CPropertyDlg::CPropertyDlg(QWidget* parent) : QDialog(parent) {
    ui::BuildDialog(*this, res::PropertyDlgTemplate());
    connect(ui::control<QPushButton>(*this, res::IDOK), &QPushButton::clicked, this,
            &CPropertyDlg::accept);
}

CPropertyDlg::~CPropertyDlg() = default;

void CPropertyDlg::showEvent(QShowEvent* event) {
    // Later show events skip the fill, so changed members would not be shown.
    if (!m_initialized) {
        m_initialized = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

// The roots are used as they are: "\" is a file name character here, not a separator.
void CPropertyDlg::OnInitDialog() {
    setWindowTitle(properties::PropertiesTitle(m_relPath));
    // The results are ignored, since no control here depends on whether a file opened.
    properties::ShowFileFacts(*this, properties::kNewFile, m_newRoot + m_relPath);
    properties::ShowFileFacts(*this, properties::kOldFile,
                              m_oldRoot + (m_oldRelPath.empty() ? m_relPath : m_oldRelPath));
}
