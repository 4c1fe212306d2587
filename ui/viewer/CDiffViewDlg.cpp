#include "ui/viewer/CDiffViewDlg.h"

#include "ui/viewer/CDiffEdit.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Fonts.h"
#include "res/DiffViewDlgTemplate.h"
#include "res/ResourceIds.h"
#include "ui/common/TextConversion.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace {

// The edit stops taking characters here.
constexpr int kMaxSearchChars = 255;

// The encoding of each side, in the rows of the root edits, right of the search button
// (dialog units).
constexpr int kEncodingX = 360;
constexpr int kEncodingWidth = 52;
constexpr int kNewEncodingY = 9;
constexpr int kOldEncodingY = 26;

QString Title(const std::string& relPath, const std::string& newRoot, const std::string& oldRoot) {
    if (!relPath.empty()) {
        return ui::NameDisplayText(relPath);
    }
    if (newRoot.empty() || oldRoot.empty()) {
        return ui::NameDisplayText(newRoot.empty() ? oldRoot : newRoot);
    }
    return ui::NameDisplayText(newRoot) + QStringLiteral(" ⇔ ") + ui::NameDisplayText(oldRoot);
}

} // namespace

CDiffViewDlg::CDiffViewDlg(QWidget* parent) : QDialog(parent) {
    const ui::DialogUnits units = ui::BuildDialog(
        *this, res::DiffViewDlgTemplate(),
        [](const res::ControlTemplate&, QWidget* dialog) { return new CDiffEdit(dialog); });
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Resizable, at the template's size to begin with.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(false);
    m_diffEdit = ui::control<CDiffEdit>(*this, res::IDC_DIFF_EDIT);
    m_searchEdit = ui::control<QLineEdit>(*this, res::IDC_SEARCH_TEXT);
    m_newRootEdit = ui::control<QLineEdit>(*this, res::IDC_NEW_ROOT);
    m_oldRootEdit = ui::control<QLineEdit>(*this, res::IDC_OLD_ROOT);
    ui::ShowPathsWithBackslashes(*m_newRootEdit);
    ui::ShowPathsWithBackslashes(*m_oldRootEdit);
    m_newEncoding = new QLabel(this);
    m_oldEncoding = new QLabel(this);
    m_newEncoding->setGeometry(units.Rect(kEncodingX, kNewEncodingY, kEncodingWidth, 8));
    m_oldEncoding->setGeometry(units.Rect(kEncodingX, kOldEncodingY, kEncodingWidth, 8));
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notice->hide();
    ConnectControls();
}

CDiffViewDlg::~CDiffViewDlg() {
    if (m_computation) {
        m_computation->Cancel();
    }
}

void CDiffViewDlg::ConnectControls() {
    connect(ui::control<QPushButton>(*this, res::ID_PREV_CHANGE), &QPushButton::clicked, this,
            &CDiffViewDlg::OnUp);
    connect(ui::control<QPushButton>(*this, res::ID_NEXT_CHANGE), &QPushButton::clicked, this,
            &CDiffViewDlg::OnDown);
    connect(ui::control<QPushButton>(*this, res::IDC_SEARCH), &QPushButton::clicked, this,
            &CDiffViewDlg::OnSearch);
    // After the paint has ended, so that a handler may close the window.
    connect(m_diffEdit, &CDiffEdit::Painted, this, &CDiffViewDlg::OnPainted, Qt::QueuedConnection);
    const std::pair<QKeySequence, void (CDiffViewDlg::*)()> keys[] = {
        {QKeySequence(Qt::ALT | Qt::Key_Down), &CDiffViewDlg::OnDown},
        {QKeySequence(Qt::Key_F8), &CDiffViewDlg::OnDown},
        {QKeySequence(Qt::ALT | Qt::Key_Up), &CDiffViewDlg::OnUp},
        {QKeySequence(Qt::Key_F7), &CDiffViewDlg::OnUp},
        {QKeySequence(Qt::Key_F3), &CDiffViewDlg::OnSearch},
        {QKeySequence(Qt::SHIFT | Qt::Key_F3), &CDiffViewDlg::OnSearchBackward},
        {QKeySequence::Find, &CDiffViewDlg::OnFindShortcut},
    };
    for (const auto& [sequence, handler] : keys) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, handler);
    }
}

// The opener sets the inputs between construction and exec, so the window takes them
// when it is first shown.
void CDiffViewDlg::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CDiffViewDlg::OnInitDialog() {
    m_newRootText = m_newRoot;
    m_oldRootText = m_oldRoot;
    setWindowTitle(Title(m_relPath, m_newRoot, m_oldRoot));
    ShowComputation();
    UpdateData(false);
    m_searchEdit->setFocus(Qt::OtherFocusReason);
}

std::shared_ptr<viewer::DiffComputation>
CDiffViewDlg::StartComputation(const std::string& newRoot, const std::string& oldRoot,
                               const std::string& relPath) {
    const viewer::ViewMode mode = viewer::ChooseMode(newRoot, oldRoot);
    if (mode == viewer::ViewMode::None) {
        return nullptr;
    }
    return viewer::DiffComputation::Start(mode, newRoot + relPath, oldRoot + relPath);
}

void CDiffViewDlg::UseComputation(std::shared_ptr<viewer::DiffComputation> computation) {
    m_computation = std::move(computation);
}

void CDiffViewDlg::ShowComputation() {
    if (!m_computation) {
        m_computation = StartComputation(m_newRootText, m_oldRootText, m_relPath);
    }
    if (!m_computation) {
        OnComputed(nullptr);
        return;
    }
    m_computation->DeliverTo(this, [this](std::shared_ptr<const viewer::DiffData> data) {
        OnComputed(std::move(data));
    });
}

void CDiffViewDlg::OnComputed(std::shared_ptr<const viewer::DiffData> data) {
    m_computation.reset();
    m_computed = true;
    if (data) {
        m_readOk = data->readOk;
        m_unreadablePath = data->unreadablePath;
    }
    m_diffEdit->SetDocument(std::move(data));
    ShowEncodings();
    ShowNotice();
}

void CDiffViewDlg::ShowNotice() {
    const QString notice = m_diffEdit->Document().Notice();
    m_notice->setText(notice);
    m_notice->setToolTip(notice);
    m_notice->setVisible(!notice.isEmpty());
    OnSize(width(), height());
}

void CDiffViewDlg::OnPainted() {
    if (m_computed && !m_shown) {
        m_shown = true;
        emit TextShown(m_readOk);
    }
}

void CDiffViewDlg::ShowEncodings() {
    const std::pair<QLabel*, QLineEdit*> sides[] = {{m_newEncoding, m_newRootEdit},
                                                    {m_oldEncoding, m_oldRootEdit}};
    bool newSide = true;
    for (const auto& [label, edit] : sides) {
        const QString name = m_diffEdit->Document().EncodingName(newSide);
        label->setText(name);
        edit->setToolTip(name.isEmpty() ? edit->text() : edit->text() + u'\n' + name);
        newSide = false;
    }
}

// The edit's own limit keeps the search text within 255 characters.
void CDiffViewDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        m_searchText = m_searchEdit->text();
        return;
    }
    m_newRootEdit->setText(ui::NameDisplayText(m_newRootText));
    m_oldRootEdit->setText(ui::NameDisplayText(m_oldRootText));
    m_searchEdit->setMaxLength(kMaxSearchChars);
    m_searchEdit->setText(m_searchText);
    m_newRootEdit->setCursorPosition(0);
    m_oldRootEdit->setCursorPosition(0);
}

void CDiffViewDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    OnSize(width(), height());
}

// A notice takes a line of its own between the margin and the text.
void CDiffViewDlg::OnSize(int cx, int cy) {
    const int noticeHeight = m_notice->isVisible() ? m_notice->sizeHint().height() : 0;
    m_notice->setGeometry(m_marginLeft, m_marginTop, std::max(0, cx - m_marginLeft), noticeHeight);
    const int top = m_marginTop + noticeHeight;
    m_diffEdit->setGeometry(m_marginLeft, top, std::max(0, cx - m_marginLeft),
                            std::max(0, cy - top));
}

void CDiffViewDlg::OnUp() {
    m_diffEdit->setFocus(Qt::OtherFocusReason);
    m_diffEdit->OnPrevChange();
}

void CDiffViewDlg::OnDown() {
    m_diffEdit->setFocus(Qt::OtherFocusReason);
    m_diffEdit->OnNextChange();
}

void CDiffViewDlg::OnSearch() {
    UpdateData(true);
    m_diffEdit->setFocus(Qt::OtherFocusReason);
    m_diffEdit->SearchText(m_searchText);
}

void CDiffViewDlg::OnSearchBackward() {
    UpdateData(true);
    m_diffEdit->setFocus(Qt::OtherFocusReason);
    m_diffEdit->SearchText(m_searchText, false);
}

void CDiffViewDlg::OnFindShortcut() {
    m_searchEdit->setFocus(Qt::ShortcutFocusReason);
    m_searchEdit->selectAll();
}

// Enter searches in the search edit, presses a focused button, and elsewhere outside the
// text ends the window as OK does; the text itself takes Enter.
void CDiffViewDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || event->modifiers() & ~Qt::KeypadModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    if (focus == m_searchEdit) {
        OnSearch();
    } else if (auto* button = qobject_cast<QPushButton*>(focus)) {
        button->click();
    } else if (focus != m_diffEdit) {
        accept();
    }
}
