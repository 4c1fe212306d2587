/*
 * Runs the merge window: it shows the merge in rows, records a decision for each conflict and
 * writes the merged text over the merge copy. Every choice, undo and redo goes through
 * MergeChoices and then ShowChoices, which lays the rows out afresh and brings header, modified
 * mark and commands in step. The caret's row says which conflict a command means, by way of its
 * block number. A save runs in the work controller while the window is disabled, and ends in
 * OnSaveEnded; a close asked for during it waits in m_closeAfterSave.
 */
#include "ui/merge/CMergeViewDlg.h"

#include "merge3/MergeRows.h"
#include "merge3/MergedText.h"
#include "platform/MergeCopy.h"
#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"
#include "ui/merge/MergeTextView.h"
#include "ui/properties/MergeMessages.h"
#include "ui/properties/ServedMergeCopy.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

using namespace merge3;
using mergeview::MergeTextView;

namespace {

// The merge copy's folder and its name there, as the merge copy takes a target.
std::pair<std::string, std::string> FolderAndName(const std::string& path) {
    // The name keeps its leading slash in each case: "/a/b.txt" gives "/a" and "/b.txt", "/b.txt"
    // gives "/" and "/b.txt", and a bare "b.txt" gives "." and "/b.txt".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", "/" + path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash)};
}

} // namespace

// The conflict blocks and the choices are made from m_result, not from the moved-from merge, so
// m_result has to stay declared before them in the class.
CMergeViewDlg::CMergeViewDlg(PreparedMerge merge, QWidget* parent)
    : QDialog(parent), m_paths(std::move(merge.paths)), m_files(std::move(merge.files)),
      m_result(std::move(merge.result)), m_mergeState(merge.mergeState),
      m_conflictBlocks(ConflictBlocks(m_result)), m_choices(m_result.conflicts) {
    // The window comes first, because ShowChoices writes to the view, the header and the undo and
    // redo actions. The caret comes last, because FirstRowOf searches the rows that ShowChoices
    // gave the view.
    BuildWindow();
    ShowChoices();
    if (!m_conflictBlocks.empty()) {
        m_view->SetCaretRow(FirstRowOf(m_conflictBlocks.front()));
    }
}

CMergeViewDlg::~CMergeViewDlg() = default;

void CMergeViewDlg::BuildWindow() {
    setWindowTitle(tr("マージ - %1").arg(ui::NameDisplayText(m_paths.mergeFile)));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 700);
    auto* layout = new QVBoxLayout(this);
    m_header = new QLabel(this);
    layout->addWidget(m_header);
    // The view keeps references to the files and the result, so neither may be replaced while it
    // shows them.
    m_view = new MergeTextView(*m_files, m_result, this);
    m_view->SetHeadings({tr("新ファイル"), tr("マージファイル"), tr("旧ファイル")});
    layout->addWidget(m_view, 1);
    auto* buttons = new QHBoxLayout;
    // A button only stands for its action: the action holds the text, the keys and the enabled
    // state. The tooltip shows the first of the action's keys, so the order of a key list matters.
    const auto addButton = [&](QAction* action) {
        auto* button = new QPushButton(action->text(), this);
        button->setToolTip(action->shortcut().toString(QKeySequence::NativeText));
        // Push buttons in a dialog are auto-default otherwise, and Enter would press one of them.
        button->setAutoDefault(false);
        // The keys of the text go on working after a click.
        connect(button, &QPushButton::clicked, this, [this, action] {
            action->trigger();
            m_view->setFocus();
        });
        // The button follows the action from here on. Both start enabled; the first
        // UpdateCommands, at the end of the constructor's ShowChoices, sets them to the true
        // state.
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
        buttons->addWidget(button);
    };
    const std::pair<QString, Resolution> choices[] = {
        {tr("新ファイルを取る"), Resolution::New},
        {tr("マージファイルを残す"), Resolution::Merge},
        {tr("両方 (新ファイルが先)"), Resolution::NewThenMerge},
        {tr("両方 (マージファイルが先)"), Resolution::MergeThenNew},
    };
    // The keys count up with the table, Alt+1 for the new file to Alt+4 for both with the merge
    // copy's lines first, so reordering the table changes the keys.
    int key = Qt::Key_1;
    for (const auto& [text, resolution] : choices) {
        auto* action = new QAction(text, this);
        action->setShortcut(QKeySequence(Qt::ALT | Qt::Key(key++)));
        // The resolution is captured by value, as the table is gone when the action fires.
        connect(action, &QAction::triggered, this, [this, resolution] { OnResolve(resolution); });
        addAction(action);
        addButton(action);
        m_choiceActions.push_back(action);
    }
    buttons->addStretch();
    addButton(AddCommand(tr("前の衝突"), {QKeySequence(Qt::ALT | Qt::Key_Up), Qt::Key_F7},
                         [this] { OnPreviousConflict(); }));
    addButton(AddCommand(tr("次の衝突"), {QKeySequence(Qt::ALT | Qt::Key_Down), Qt::Key_F8},
                         [this] { OnNextConflict(); }));
    // Undo and redo are kept as members because UpdateCommands switches them; save and the two
    // conflict moves stay enabled and do nothing when there is nowhere to go.
    m_undo = AddCommand(tr("元に戻す"), {QKeySequence(QKeySequence::Undo)}, [this] { OnUndo(); });
    m_redo = AddCommand(tr("やり直し"),
                        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(QKeySequence::Redo)},
                        [this] { OnRedo(); });
    addButton(m_undo);
    addButton(m_redo);
    addButton(AddCommand(tr("保存"), {QKeySequence(QKeySequence::Save)}, [this] { OnSave(); }));
    layout->addLayout(buttons);
    // Connected after the actions exist, since UpdateCommands uses m_undo and m_redo without a
    // check.
    connect(m_view, &MergeTextView::CaretMoved, this, &CMergeViewDlg::UpdateCommands);
    m_view->setFocus();
}

QAction* CMergeViewDlg::AddCommand(const QString& text, const QList<QKeySequence>& keys,
                                   std::function<void()> command) {
    auto* action = new QAction(text, this);
    // A key listed twice (Ctrl+Y is the platform's Redo on some desktops) would be an
    // ambiguous shortcut, which fires for neither.
    QList<QKeySequence> distinct;
    for (const QKeySequence& key : keys) {
        if (!distinct.contains(key)) {
            distinct.append(key);
        }
    }
    action->setShortcuts(distinct);
    connect(action, &QAction::triggered, this, std::move(command));
    // A shortcut works only once its action belongs to a widget; having the dialog as parent is
    // not enough.
    addAction(action);
    return action;
}

QString CMergeViewDlg::HeaderText() const {
    return tr("衝突 %1 件").arg(m_choices.OpenCount());
}

// A binary search, which needs the rows in ascending block order. With rows of blocks 0, 0, 1, 1,
// 2, block 1 gives row 2. A block without rows gives the first row of a later block, or the row
// count, which SetCaretRow pulls back to the last row.
uint32_t CMergeViewDlg::FirstRowOf(uint32_t block) const {
    const std::vector<MergeRow>& rows = m_view->Rows();
    const auto found =
        std::lower_bound(rows.begin(), rows.end(), block,
                         [](const MergeRow& row, uint32_t b) { return row.block < b; });
    return uint32_t(found - rows.begin());
}

// The rows again after a choice, the caret on the first row of the conflict it touched.
void CMergeViewDlg::ShowChoices(std::optional<uint32_t> conflictToShow) {
    // The view asks by block, the choices by conflict. With conflicts in blocks 1 and 4, deciding
    // conflict 1 sets entry 4; blocks without a conflict stay false.
    std::vector<bool> decided(m_result.blocks.size(), false);
    for (uint32_t c = 0; c < m_conflictBlocks.size(); ++c) {
        decided[m_conflictBlocks[c]] = m_choices.Of(c) != Resolution::Open;
    }
    // The new rows have to be in the view before FirstRowOf looks for the conflict, as a choice
    // can change how many rows lie above and within it.
    m_view->SetRows(LayOutRows(m_result, m_choices.Resolutions()), std::move(decided));
    if (conflictToShow) {
        m_view->SetCaretRow(FirstRowOf(m_conflictBlocks[*conflictToShow]));
    }
    m_header->setText(HeaderText());
    setWindowModified(m_choices.Unsaved());
    // Called even when the caret was not set: SetRows does not emit CaretMoved, and a choice or a
    // save may change what can be undone.
    UpdateCommands();
}

void CMergeViewDlg::UpdateCommands() {
    // A choice needs a conflict under the caret, while undo and redo depend on the history alone,
    // wherever the caret is.
    const bool inConflict = ConflictAtCaret().has_value();
    for (QAction* action : m_choiceActions) {
        action->setEnabled(inConflict);
    }
    m_undo->setEnabled(m_choices.CanUndo());
    m_redo->setEnabled(m_choices.CanRedo());
}

std::optional<uint32_t> CMergeViewDlg::CaretBlock() const {
    const std::vector<MergeRow>& rows = m_view->Rows();
    // Without rows the caret's number is still 0, which would index an empty vector. With rows,
    // the view keeps the caret within them.
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows[m_view->CaretRow()].block;
}

std::optional<uint32_t> CMergeViewDlg::ConflictAtCaret() const {
    // Turns the caret's block into an index among the conflicts, as MergeChoices counts them. With
    // conflicts in blocks 1 and 4, block 4 gives 1; block 2 finds 4 in the search, which is not
    // equal, and gives nothing.
    const std::optional<uint32_t> block = CaretBlock();
    if (!block) {
        return std::nullopt;
    }
    const auto found = std::lower_bound(m_conflictBlocks.begin(), m_conflictBlocks.end(), *block);
    if (found == m_conflictBlocks.end() || *found != *block) {
        return std::nullopt;
    }
    return uint32_t(found - m_conflictBlocks.begin());
}

void CMergeViewDlg::OnResolve(Resolution resolution) {
    // Checked here as well as by the disabled actions, since the method is public and can be
    // called with the caret outside a conflict.
    if (const std::optional<uint32_t> conflict = ConflictAtCaret()) {
        m_choices.Choose(*conflict, resolution);
        ShowChoices(*conflict);
    }
}

void CMergeViewDlg::OnNextConflict() {
    const std::optional<uint32_t> block = CaretBlock();
    // Looks strictly after the caret's block, so from anywhere inside a conflict it goes to the
    // following one. With conflicts in blocks 1 and 4, block 1 leads to 4; from block 4 the caret
    // stays, without wrapping round.
    const auto next =
        block ? std::upper_bound(m_conflictBlocks.begin(), m_conflictBlocks.end(), *block)
              : m_conflictBlocks.end();
    if (next != m_conflictBlocks.end()) {
        m_view->SetCaretRow(FirstRowOf(*next));
    }
}

void CMergeViewDlg::OnPreviousConflict() {
    const std::optional<uint32_t> block = CaretBlock();
    // The first conflict at or after the caret's block; the one before it is the target. With
    // conflicts in blocks 1 and 4, blocks 2 to 4 lead to 1, and block 1 leaves the caret where it
    // is. Without rows nothing moves.
    const auto at = block
                        ? std::lower_bound(m_conflictBlocks.begin(), m_conflictBlocks.end(), *block)
                        : m_conflictBlocks.begin();
    if (at != m_conflictBlocks.begin()) {
        m_view->SetCaretRow(FirstRowOf(*(at - 1)));
    }
}

void CMergeViewDlg::OnUndo() {
    if (m_choices.CanUndo()) {
        // Undo gives back the conflict it touched, so the caret goes there even if the user has
        // since moved far away.
        ShowChoices(m_choices.Undo());
    }
}

void CMergeViewDlg::OnRedo() {
    if (m_choices.CanRedo()) {
        ShowChoices(m_choices.Redo());
    }
}

bool CMergeViewDlg::AskToSaveOpenConflicts() {
    if (m_choices.OpenCount() == 0) {
        return true;
    }
    return ui::ShowMessageBox(this,
                              tr("衝突が %1 件残っています。衝突の部分は両方の行を印で囲んで保存"
                                 "します。よろしいですか")
                                  .arg(m_choices.OpenCount()),
                              ui::MessageIcon::Question, ui::MessageButtons::YesNo, QString(),
                              ui::MessageAnswer::No) == ui::MessageAnswer::Yes;
}

// The merged text goes over the merge copy by the merge copy's own path: through its held
// folder, the old file in the trash first, a question when no trash takes it.
bool CMergeViewDlg::OnSave() {
    // The running save is tested first, so that a second request ends without a question.
    if (m_work.IsRunning() || !AskToSaveOpenConflicts()) {
        return false;
    }
    // The text is fixed from the choices as they stand now. It is shared because the task still
    // needs it after this method has returned.
    auto text = std::make_shared<const std::string>(
        MergedText(*m_files, m_result, {m_paths.newFile, m_paths.oldFile, m_paths.mergeFile},
                   m_choices.Resolutions()));
    const auto ask = [this](int reason) {
        return ui::ShowMessageBox(this, properties::ReplaceWithoutBackupQuestion(reason),
                                  ui::MessageIcon::Warning, ui::MessageButtons::YesNo, QString(),
                                  ui::MessageAnswer::No) == ui::MessageAnswer::Yes;
    };
    const auto [folder, name] = FolderAndName(m_paths.mergeFile);
    // The window is served, but takes no command, while the file is written and flushed;
    // a close asked for meanwhile comes after it.
    setEnabled(false);
    platform::MergeCopyCalls calls;
    // The state the merge copy had when read or last saved goes along, and a file changed since
    // then comes back as TargetChanged.
    calls.expectedTarget = m_mergeState;
    m_work.Start(
        [&] {
            return std::make_unique<properties::ServedMergeCopy>(
                [text, folder, name](const platform::MergeCopyCalls& given) {
                    return platform::WriteToMerge(*text, folder, name, given);
                },
                calls, ask);
        },
        nullptr, [this](platform::MergeResult written) { OnSaveEnded(written); });
    return true;
}

void CMergeViewDlg::OnSaveEnded(const platform::MergeResult& written) {
    // Enabled first, because a disabled window cannot give the view the focus.
    setEnabled(true);
    m_view->setFocus();
    // Taken and cleared whatever the outcome, so a close that waited for a failed save does not
    // come back after a later one.
    const std::optional<int> close = std::exchange(m_closeAfterSave, std::nullopt);
    if (written.outcome == platform::MergeOutcome::Copied) {
        // The file is now the one just written; without its new state the next save would be
        // compared with the file from before this one.
        m_mergeState = platform::MergeFileStateOf(m_paths.mergeFile);
        // Marked before ShowChoices, which reads Unsaved for the window's modified mark, and
        // before the close, since done would otherwise ask about saving again.
        m_choices.MarkSaved();
        ShowChoices();
        if (close) {
            // Queued, so that done runs from the event loop after this handler has returned, and
            // not inside the work controller's call.
            QMetaObject::invokeMethod(
                this, [this, result = *close] { done(result); }, Qt::QueuedConnection);
        }
        return;
    }
    // Not written: the window stays, whatever close waited for the save.
    if (written.outcome == platform::MergeOutcome::TargetChanged) {
        ui::ShowMessageBox(this,
                           tr("マージファイルが読み込みの後で変更されました。保存していません"),
                           ui::MessageIcon::Warning);
        return;
    }
    if (const auto message = properties::MergeResultMessage(written, m_paths.mergeFile)) {
        ui::ShowMessageBox(this, message->text, message->icon, ui::MessageButtons::Ok,
                           message->caption);
    }
}

// Choices not saved are asked about before the window goes: saved, thrown away, or the
// window stays.
void CMergeViewDlg::done(int result) {
    // Accepting, rejecting and closing a QDialog all come through here. During a save only the
    // result is noted, a later request replacing an earlier one, and OnSaveEnded calls done again.
    if (m_work.IsRunning()) {
        m_closeAfterSave = result;
        return;
    }
    if (m_choices.Unsaved()) {
        const ui::MessageAnswer answer = ui::ShowMessageBox(
            this, tr("選んだ内容が保存されていません。保存しますか"), ui::MessageIcon::Question,
            ui::MessageButtons::YesNoCancel, QString(), ui::MessageAnswer::Cancel);
        if (answer == ui::MessageAnswer::Cancel) {
            return;
        }
        // The window goes once the file is written.
        if (answer == ui::MessageAnswer::Yes) {
            // False when the user declined to save with open conflicts; the window then stays. The
            // result is noted after the start, which relies on OnSaveEnded coming later and not
            // within OnSave.
            if (OnSave()) {
                m_closeAfterSave = result;
            }
            return;
        }
    }
    // Reached with nothing unsaved, or after the answer No, which drops the choices.
    QDialog::done(result);
}
