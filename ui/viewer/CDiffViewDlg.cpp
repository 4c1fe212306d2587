#include "ui/viewer/CDiffViewDlg.h"

#include "res/DiffViewDlgTemplate.h"
#include "res/ResourceIds.h"
#include "ui/common/AnchorLayout.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Fonts.h"
#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"
#include "ui/common/WindowPlacement.h"
#include "ui/viewer/CDiffEdit.h"
#include "ui/viewer/LineOptionBoxes.h"
#include "ui/viewer/ViewerSettings.h"
#include "ui/viewer/WordMarkCache.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>

#include <algorithm>
#include <tuple>
#include <utility>

using namespace linediff;

namespace {

// The edit stops taking characters here.
constexpr int kMaxSearchChars = 255;

// The name under which the window's size and place are kept.
constexpr const char* kPlacementName = "viewer";

// Between the check boxes and the text.
constexpr int kOptionsGap = 4;

QString Title(const std::string& relPath, const std::string& newRoot, const std::string& oldRoot) {
    if (!relPath.empty()) {
        return ui::NameDisplayText(relPath);
    }
    if (newRoot.empty() || oldRoot.empty()) {
        return ui::NameDisplayText(newRoot.empty() ? oldRoot : newRoot);
    }
    return ui::NameDisplayText(newRoot) + QStringLiteral(" ⇔ ") + ui::NameDisplayText(oldRoot);
}

// Memory ran out while the text was made or painted, or while a command ran.
void ShowMessageOfNoMemory(CDiffEdit* edit) {
    ui::ShowMessageBox(
        edit,
        QCoreApplication::translate("CDiffViewDlg", "メモリが足りないため、続けられませんでした"),
        ui::MessageIcon::Warning);
}

} // namespace

CDiffViewDlg::CDiffViewDlg(QWidget* parent) : QDialog(parent) {
    ui::BuildDialog(
        *this, res::DiffViewDlgTemplate(),
        [](const res::ControlTemplate&, QWidget* dialog) { return new CDiffEdit(dialog); });
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Resizable, to any size, at the template's size the first time and at its last size
    // and place after that.
    ui::AnchorLayout::Of(*this)->SetMinimum(QSize(0, 0));
    setMinimumSize(0, 0);
    setSizeGripEnabled(false);
    m_diffEdit = ui::control<CDiffEdit>(*this, res::IDC_DIFF_EDIT);
    m_oldEdit = new CDiffEdit(this);
    m_oldEdit->hide();
    QWidget::setTabOrder(m_diffEdit, m_oldEdit);
    m_activeEdit = m_diffEdit;
    m_columnsButton = ui::control<QPushButton>(*this, res::IDC_SIDE_BY_SIDE);
    m_sideBySide = viewer::LoadSideBySide();
    m_searchEdit = ui::control<QLineEdit>(*this, res::IDC_SEARCH_TEXT);
    m_newRootEdit = ui::control<QLineEdit>(*this, res::IDC_NEW_ROOT);
    m_oldRootEdit = ui::control<QLineEdit>(*this, res::IDC_OLD_ROOT);
    ui::ShowPathsWithBackslashes(*m_newRootEdit);
    ui::ShowPathsWithBackslashes(*m_oldRootEdit);
    m_newEncoding = ui::control<QLabel>(*this, res::IDC_NEW_ENCODING);
    m_oldEncoding = ui::control<QLabel>(*this, res::IDC_OLD_ENCODING);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notice->hide();
    // The row of check boxes lies below the roots; the text begins below it.
    const QWidget* lastBox = ui::control<QCheckBox>(*this, res::IDC_IGNORE_BLANK_LINES);
    m_marginTop = std::max(m_marginTop, lastBox->geometry().bottom() + 1 + kOptionsGap);
    m_lineOptions = viewer::LoadLineOptions();
    ShowLineOptions();
    ConnectControls();
    ConnectPanes();
    ui::RestorePlacement(*this, kPlacementName, FirstSize(m_sideBySide));
}

QSize CDiffViewDlg::FirstSize(bool sideBySide) const {
    constexpr int kTextColumns = 120;
    constexpr int kHeightPercent = 85;
    const int panes = sideBySide ? 2 : 1;
    return QSize(std::max(sizeHint().width(),
                          m_marginLeft + panes * m_diffEdit->WidthForColumns(kTextColumns)),
                 ui::ScreenRoom(*this).height() * kHeightPercent / 100);
}

void CDiffViewDlg::WidenForPanes() {
    if (!m_sideBySide || isMaximized() || isFullScreen()) {
        return;
    }
    const QRect room = ui::ScreenRoom(*this);
    const int wanted = std::min(FirstSize(true).width(), room.width());
    if (width() >= wanted) {
        return;
    }
    resize(wanted, height());
    // Kept on the screen: what would stick out on the right moves left.
    const QRect frame = frameGeometry();
    if (frame.right() > room.right()) {
        move(std::max(room.left(), room.right() + 1 - frame.width()), y());
    }
}

// A computation still going stops at its next checkpoint, and its thread ends with the
// window.
void CDiffViewDlg::done(int result) {
    ui::SavePlacement(*this, kPlacementName);
    m_computation.reset();
    QDialog::done(result);
}

CDiffViewDlg::~CDiffViewDlg() = default;

void CDiffViewDlg::ConnectControls() {
    connect(ui::control<QPushButton>(*this, res::ID_PREV_CHANGE), &QPushButton::clicked, this,
            &CDiffViewDlg::OnUp);
    connect(ui::control<QPushButton>(*this, res::ID_NEXT_CHANGE), &QPushButton::clicked, this,
            &CDiffViewDlg::OnDown);
    connect(ui::control<QPushButton>(*this, res::IDC_SEARCH), &QPushButton::clicked, this,
            &CDiffViewDlg::OnSearch);
    connect(m_columnsButton, &QPushButton::clicked, this, &CDiffViewDlg::OnSideBySide);
    for (const viewer::LineOptionBox& box : viewer::kLineOptionBoxes) {
        connect(ui::control<QCheckBox>(*this, box.id), &QCheckBox::toggled, this,
                &CDiffViewDlg::OnLineOption);
    }
    // After the paint has ended, so that a handler may close the window.
    connect(m_diffEdit, &CDiffEdit::Painted, this, &CDiffViewDlg::OnPainted, Qt::QueuedConnection);
    ConnectMessages(m_diffEdit);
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

// One vertical scroll bar, the right pane's, moves both; the commands go to the pane
// that had the focus last.
void CDiffViewDlg::ConnectPanes() {
    // Across, too, both panes move together, so that lines facing each other show the
    // same columns.
    const std::pair<QScrollBar*, QScrollBar*> bars[] = {
        {m_diffEdit->verticalScrollBar(), m_oldEdit->verticalScrollBar()},
        {m_diffEdit->horizontalScrollBar(), m_oldEdit->horizontalScrollBar()},
    };
    for (const auto& [left, right] : bars) {
        connect(right, &QScrollBar::valueChanged, left, [this, left](int value) {
            if (m_sideBySide) {
                left->setValue(value);
            }
        });
        connect(left, &QScrollBar::valueChanged, right, [this, right](int value) {
            if (m_sideBySide) {
                right->setValue(value);
            }
        });
        // A pane's range may be set later than the other's (a resize held back while
        // hidden, a wider line first seen).
        connect(right, &QScrollBar::rangeChanged, right, [this, left, right] {
            if (m_sideBySide) {
                right->setValue(left->value());
            }
        });
    }
    for (CDiffEdit* edit : {m_diffEdit, m_oldEdit}) {
        connect(edit, &CDiffEdit::FocusEntered, this, [this, edit] { m_activeEdit = edit; });
    }
    ConnectMessages(m_oldEdit);
}

// What the text could not do, said in a box owned by the text.
void CDiffViewDlg::ConnectMessages(CDiffEdit* edit) {
    connect(edit, &CDiffEdit::NoMoreChanges, this, [edit](bool next) {
        ui::ShowMessageBox(edit,
                           next ? QCoreApplication::translate("CDiffViewDlg", "次はありません")
                                : QCoreApplication::translate("CDiffViewDlg", "前はありません"));
    });
    connect(edit, &CDiffEdit::TextNotFound, this, [edit] {
        ui::ShowMessageBox(edit, QCoreApplication::translate("CDiffViewDlg", "見つかりません"));
    });
    connect(edit, &CDiffEdit::OutOfMemory, this, [edit] { ShowMessageOfNoMemory(edit); });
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
                               const std::string& relPath, const LineOptions& options) {
    const viewer::ViewMode mode = viewer::ChooseMode(newRoot, oldRoot);
    if (mode == viewer::ViewMode::None) {
        return nullptr;
    }
    return viewer::DiffComputation::Start(mode, newRoot + relPath, oldRoot + relPath, options);
}

void CDiffViewDlg::UseComputation(std::shared_ptr<viewer::DiffComputation> computation) {
    m_computation = std::move(computation);
}

void CDiffViewDlg::ShowComputation() {
    if (!m_computation) {
        m_computation = StartComputation(m_newRootText, m_oldRootText, m_relPath, m_lineOptions);
    }
    if (!m_computation) {
        OnComputed(nullptr);
        return;
    }
    m_computation->DeliverTo(this, [this](std::shared_ptr<const viewer::DiffData> data) {
        OnComputed(std::move(data));
    });
}

platform::ReadFailure CDiffViewDlg::UnreadableReason() const {
    return m_data ? m_data->unreadableReason : platform::ReadFailure{};
}

void CDiffViewDlg::OnComputed(std::shared_ptr<const viewer::DiffData> data) {
    m_computation.reset();
    m_computed = true;
    if (data) {
        m_readOk = data->readOk;
        m_unreadablePath = data->unreadablePath;
    }
    m_data = std::move(data);
    m_marks = m_data && m_data->mode == viewer::ViewMode::Difference
                  ? std::make_shared<viewer::WordMarkCache>(m_data)
                  : nullptr;
    try {
        ShowDocuments();
    } catch (const std::bad_alloc&) {
        // The text stays empty; the window, its roots and its notice remain.
        m_data.reset();
        m_marks.reset();
        ShowDocuments();
        ShowMessageOfNoMemory(m_diffEdit);
    }
    ShowEncodings();
    ShowNotice();
    if (const auto command = std::exchange(m_waitingCommand, nullptr)) {
        (this->*command)();
    }
}

void CDiffViewDlg::ShowNotice() {
    ShowNotice(m_diffEdit->Document().Notice());
}

void CDiffViewDlg::ShowNotice(const QString& notice) {
    m_notice->setText(notice);
    m_notice->setToolTip(notice);
    m_notice->setVisible(!notice.isEmpty());
    OnSize(width(), height());
}

void CDiffViewDlg::SetSideBySide(bool sideBySide) {
    if (sideBySide == m_sideBySide) {
        return;
    }
    m_sideBySide = sideBySide;
    WidenForPanes();
    if (!m_computed) {
        return;
    }
    try {
        ShowDocuments();
    } catch (const std::bad_alloc&) {
        // The two panes' rows did not fit: the one column stays.
        m_sideBySide = false;
        ShowDocuments();
        ShowMessageOfNoMemory(m_diffEdit);
    }
}

// The text of the difference in the chosen view, its first line in sight kept from the
// view before. Listings have one column.
void CDiffViewDlg::ShowDocuments() {
    using viewer::DiffDocument;
    using viewer::DocumentLayout;
    const DiffDocument& before = m_diffEdit->Document();
    const auto place = before.PlaceOf(m_diffEdit->FirstVisibleLine());
    const auto caret = m_activeEdit->Document().PlaceOf(m_activeEdit->GetSel().start.line);
    const bool difference = m_data && m_data->mode == viewer::ViewMode::Difference;
    const bool panes = m_sideBySide && difference;
    m_oldEdit->setVisible(panes);
    OnSize(width(), height());
    if (panes) {
        m_diffEdit->SetDocument(DiffDocument(m_data, DocumentLayout::NewPane), m_marks);
        m_oldEdit->SetDocument(DiffDocument(m_data, DocumentLayout::OldPane), m_marks);
    } else {
        m_diffEdit->SetDocument(DiffDocument(m_data), m_marks);
        m_oldEdit->SetDocument(DiffDocument(), nullptr);
        m_activeEdit = m_diffEdit;
    }
    m_diffEdit->setVerticalScrollBarPolicy(panes ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    m_columnsButton->setText(m_sideBySide ? tr("1列表示") : tr("並べて表示"));
    m_columnsButton->setEnabled(difference);
    // The caret goes to the start of its file line, in the pane of that line's file.
    CDiffEdit* caretEdit =
        panes && caret && caret->side == linediff::LineSide::Old ? m_oldEdit : m_diffEdit;
    if (caret) {
        const int line = caretEdit->Document().LineOf(*caret);
        caretEdit->SetSel(viewer::TextPos{line, 0}, viewer::TextPos{line, 0});
        m_activeEdit = caretEdit;
    }
    if (place) {
        m_diffEdit->verticalScrollBar()->setValue(m_diffEdit->Document().LineOf(*place));
    }
}

void CDiffViewDlg::OnSideBySide() {
    SetSideBySide(!m_sideBySide);
    viewer::SaveSideBySide(m_sideBySide);
    m_activeEdit->setFocus(Qt::OtherFocusReason);
}

void CDiffViewDlg::OnPainted() {
    if (m_computed && !m_shown) {
        m_shown = true;
        emit TextShown(m_readOk);
    }
}

void CDiffViewDlg::StartWithLineOptions(const LineOptions& options) {
    m_lineOptions = options;
    ShowLineOptions();
}

void CDiffViewDlg::ShowLineOptions() {
    for (const viewer::LineOptionBox& box : viewer::kLineOptionBoxes) {
        auto* check = ui::control<QCheckBox>(*this, box.id);
        const QSignalBlocker quiet(check);
        check->setChecked(m_lineOptions.*box.option);
    }
}

void CDiffViewDlg::OnLineOption() {
    for (const viewer::LineOptionBox& box : viewer::kLineOptionBoxes) {
        m_lineOptions.*box.option = ui::control<QCheckBox>(*this, box.id)->isChecked();
    }
    viewer::SaveLineOptions(m_lineOptions);
    if (!m_initialised) {
        return;
    }
    const viewer::ViewMode mode = viewer::ChooseMode(m_newRootText, m_oldRootText);
    if (mode == viewer::ViewMode::None) {
        return;
    }
    m_computation.reset();
    m_computation = viewer::DiffComputation::Start(mode, m_newRootText + m_relPath,
                                                   m_oldRootText + m_relPath, m_lineOptions);
    ShowComputation();
}

void CDiffViewDlg::ShowEncodings() {
    const std::tuple<linediff::LineSide, QLabel*, QLineEdit*> sides[] = {
        {linediff::LineSide::New, m_newEncoding, m_newRootEdit},
        {linediff::LineSide::Old, m_oldEncoding, m_oldRootEdit}};
    for (const auto& [side, label, edit] : sides) {
        const QString name = m_diffEdit->Document().EncodingName(side);
        label->setText(name);
        edit->setToolTip(name.isEmpty() ? edit->text() : edit->text() + u'\n' + name);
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

// A notice takes a line of its own between the margin and the text; in two columns the
// panes share the text's room half and half.
void CDiffViewDlg::OnSize(int cx, int cy) {
    const int noticeHeight = m_notice->isVisible() ? m_notice->sizeHint().height() : 0;
    m_notice->setGeometry(m_marginLeft, m_marginTop, std::max(0, cx - m_marginLeft), noticeHeight);
    const int top = m_marginTop + noticeHeight;
    const int width = std::max(0, cx - m_marginLeft);
    const int height = std::max(0, cy - top);
    if (!m_oldEdit->isVisibleTo(this)) {
        m_diffEdit->setGeometry(m_marginLeft, top, width, height);
        return;
    }
    const int left = width / 2;
    m_diffEdit->setGeometry(m_marginLeft, top, left, height);
    m_oldEdit->setGeometry(m_marginLeft + left, top, width - left, height);
}

bool CDiffViewDlg::WaitsForText(void (CDiffViewDlg::*command)()) {
    if (!m_computation) {
        return false;
    }
    m_waitingCommand = command;
    ShowNotice(tr("比較しています。終わりしだい続けます"));
    return true;
}

void CDiffViewDlg::OnUp() {
    if (WaitsForText(&CDiffViewDlg::OnUp)) {
        return;
    }
    m_activeEdit->setFocus(Qt::OtherFocusReason);
    m_activeEdit->OnPrevChange();
}

void CDiffViewDlg::OnDown() {
    if (WaitsForText(&CDiffViewDlg::OnDown)) {
        return;
    }
    m_activeEdit->setFocus(Qt::OtherFocusReason);
    m_activeEdit->OnNextChange();
}

void CDiffViewDlg::OnSearch() {
    if (WaitsForText(&CDiffViewDlg::OnSearch)) {
        return;
    }
    UpdateData(true);
    m_activeEdit->setFocus(Qt::OtherFocusReason);
    m_activeEdit->SearchText(m_searchText);
}

void CDiffViewDlg::OnSearchBackward() {
    if (WaitsForText(&CDiffViewDlg::OnSearchBackward)) {
        return;
    }
    UpdateData(true);
    m_activeEdit->setFocus(Qt::OtherFocusReason);
    m_activeEdit->SearchText(m_searchText, false);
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
    } else if (focus != m_diffEdit && focus != m_oldEdit) {
        accept();
    }
}
