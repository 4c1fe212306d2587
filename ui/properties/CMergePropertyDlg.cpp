/*
 * Shows one file's facts in the new, old and merge trees and runs the copy, compare and merge
 * actions on it. The roots and relative paths must be set before the first show, when OnInitDialog
 * derives the merge file's path and the usable buttons from them. A copy goes from OnCopyToMerge
 * through its questions to StartCopy, runs as a job of m_work, and comes back in OnCopyEnded,
 * which shows the result and usually closes the dialog. m_closeAfterCopy and m_quitting carry a
 * close or quit requested meanwhile to that end.
 */
#include "ui/properties/CMergePropertyDlg.h"

#include "engine/MergeCopyFrom.h"
#include "platform/PresentFile.h"
#include "platform/Trash.h"
#include "res/PropertyDlgTemplate.h"
#include "res/ResourceIds.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"
#include "ui/common/UnattendedInteraction.h"
#include "ui/properties/FileFacts.h"
#include "ui/properties/ServedMergeCopy.h"
#include "ui/viewer/CDiffViewDlg.h"

#include <QCoreApplication>
#include <QPushButton>

#include <sys/stat.h>

#include <cstring>

namespace {

// ShowCopying pairs this order with m_enabledBeforeCopy by index. IDOK is among them, so during a
// copy a close can come only by another way, through done().
constexpr int kButtons[] = {res::IDOK, res::IDC_COPY_TO_MERGE, res::IDC_COMPARE_NEW_MERGE,
                            res::IDC_COMPARE_OLD_MERGE, res::IDC_MERGE_VIEW};

} // namespace

CMergePropertyDlg::CMergePropertyDlg(QWidget* parent) : QDialog(parent) {
    // Creates the controls first, since the lookups below find them by id.
    ui::BuildDialog(*this, res::MergePropertyDlgTemplate());
    m_copyButton = ui::control<QPushButton>(*this, res::IDC_COPY_TO_MERGE);
    connect(ui::control<QPushButton>(*this, res::IDOK), &QPushButton::clicked, this,
            &CMergePropertyDlg::accept);
    connect(m_copyButton, &QPushButton::clicked, this, &CMergePropertyDlg::OnCopyToMerge);
    connect(ui::control<QPushButton>(*this, res::IDC_COMPARE_NEW_MERGE), &QPushButton::clicked,
            this, &CMergePropertyDlg::OnCompareNewMerge);
    connect(ui::control<QPushButton>(*this, res::IDC_COMPARE_OLD_MERGE), &QPushButton::clicked,
            this, &CMergePropertyDlg::OnCompareOldMerge);
    connect(ui::control<QPushButton>(*this, res::IDC_MERGE_VIEW), &QPushButton::clicked, this,
            &CMergePropertyDlg::OnMergeView);
}

CMergePropertyDlg::~CMergePropertyDlg() = default;

void CMergePropertyDlg::showEvent(QShowEvent* event) {
    // A dialog gets a show event each time it is shown, and a second fill would enable nothing
    // again but could change m_mergeRelPath under the user.
    if (!m_initialized) {
        m_initialized = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CMergePropertyDlg::OnInitDialog() {
    setWindowTitle(properties::PropertiesTitle(m_relPath));
    auto disable = [this](int id) { ui::FindControl(*this, id)->setEnabled(false); };
    if (!properties::ShowFileFacts(*this, properties::kNewFile, m_newRoot + m_relPath)) {
        disable(res::IDC_COPY_TO_MERGE);
        disable(res::IDC_COMPARE_NEW_MERGE);
        disable(res::IDC_MERGE_VIEW);
    }
    // The merge view needs all three files, so each missing one disables its button, here as well
    // as above and below.
    if (!properties::ShowFileFacts(*this, properties::kOldFile, m_oldRoot + OldRelPath())) {
        disable(res::IDC_COMPARE_OLD_MERGE);
        disable(res::IDC_MERGE_VIEW);
    }
    // For a file moved from "/a/x.c" to "/b/x.c", the merge file is "/a/x.c" if that opens under
    // the merge root, otherwise "/b/x.c". The copy still writes to "/b/x.c", which is why
    // m_targetFound is worked out separately.
    m_mergeRelPath = m_relPath;
    if (OldRelPath() != m_relPath && platform::PresentFile(m_mergeRoot + OldRelPath()).IsOpen()) {
        m_mergeRelPath = OldRelPath();
    }
    m_mergeFileFound =
        properties::ShowFileFacts(*this, properties::kMergeFile, m_mergeRoot + m_mergeRelPath);
    m_targetFound = m_mergeRelPath == m_relPath
                        ? m_mergeFileFound
                        : platform::PresentFile(m_mergeRoot + m_relPath).IsOpen();
    m_copyButton->setText(CopyVerb());
    // The callback is optional, and calling an empty std::function would throw, so without one the
    // button stays disabled.
    if (!m_mergeFileFound || !m_openMergeView) {
        disable(res::IDC_MERGE_VIEW);
    }
    if (!m_mergeFileFound) {
        disable(res::IDC_COMPARE_NEW_MERGE);
        disable(res::IDC_COMPARE_OLD_MERGE);
    }
}

void CMergePropertyDlg::OnCopyToMerge() {
    if (m_work.IsRunning()) {
        return;
    }
    const std::string source = m_newRoot + m_relPath;
    // The target is at the new relative path even when the merge file was found at the old one.
    const std::string target = m_mergeRoot + m_relPath;
    // One file under two names would be replaced by a copy of itself.
    if (source == target || platform::NameSameFile(source, target)) {
        ui::ShowMessageBox(this,
                           QCoreApplication::translate(
                               "CMergePropertyDlg", "新ディレクトリとマージディレクトリが同じです"),
                           ui::MessageIcon::Warning, ui::MessageButtons::Ok,
                           QCoreApplication::translate("CMergePropertyDlg", "上書き"));
        return;
    }
    const QString verb = CopyVerb();
    const QString question =
        QCoreApplication::translate("CMergePropertyDlg", "%1 を\n%2 に\n%3してもよろしいですか")
            .arg(ui::NameDisplayText(source), ui::NameDisplayText(target), verb);
    if (ui::ShowMessageBox(this, question, ui::MessageIcon::Question, ui::MessageButtons::YesNo,
                           verb) != ui::MessageAnswer::Yes) {
        // No to this question closes the dialog, while a refusal in PrepareTargetDirectory leaves
        // it open.
        accept();
        return;
    }
    // Three answers: no value stops the copy, false means the directory exists, true means its
    // levels are to be made. The test below is for a missing value, so false goes on to the copy.
    const std::optional<bool> createLevels = PrepareTargetDirectory();
    if (!createLevels) {
        return;
    }
    StartCopy(source, *createLevels);
}

// Runs when the copy's job has ended, whatever its outcome. The buttons are restored first,
// because the dialog may stay open after the message. A declined copy has no message and goes
// straight on to the close.
void CMergePropertyDlg::OnCopyEnded(const platform::MergeResult& result) {
    ShowCopying(false);
    if (const auto message = properties::MergeResultMessage(result, m_mergeRoot + m_relPath)) {
        ShowResult(*message);
        // A close asked for during the copy wins over a message that would keep the dialog open.
        if (message->dialogStaysOpen && !m_closeAfterCopy) {
            return;
        }
    }
    // The old copy is offered for removal only once the new one is in place, and not while
    // quitting, when nobody is there to answer.
    if (result.outcome == platform::MergeOutcome::Copied && m_mergeRelPath != m_relPath &&
        !m_quitting) {
        OfferToRemoveOldCopy();
    }
    // Uses the result of the postponed close if there was one. This closes the dialog only if
    // m_work no longer reports the copy as current; otherwise done() would just store the result
    // again.
    done(m_closeAfterCopy.value_or(QDialog::Accepted));
}

// Reached only when m_mergeRelPath differs from m_relPath, so the file offered for the trash is
// not the one just written. If the move to the trash fails, both copies remain and a warning gives
// the reason.
void CMergePropertyDlg::OfferToRemoveOldCopy() {
    const std::string oldCopy = m_mergeRoot + m_mergeRelPath;
    const QString caption = QCoreApplication::translate("CMergePropertyDlg", "移動");
    const QString question =
        QCoreApplication::translate("CMergePropertyDlg",
                                    "%1 は\n%2 に移りました。\n%1 をごみ箱に移してもよろしいですか")
            .arg(ui::NameDisplayText(oldCopy), ui::NameDisplayText(m_mergeRoot + m_relPath));
    // Yes takes the user's copy away from where it was: a second Return must not give it.
    if (ui::ShowMessageBox(this, question, ui::MessageIcon::Question, ui::MessageButtons::YesNo,
                           caption, ui::MessageAnswer::No) != ui::MessageAnswer::Yes) {
        return;
    }
    if (const int error = platform::MoveToTrash(oldCopy); error != 0) {
        ShowResult(
            {QCoreApplication::translate("CMergePropertyDlg", "%1 をごみ箱に移せませんでした: %2")
                 .arg(ui::NameDisplayText(oldCopy), QString::fromLocal8Bit(std::strerror(error))),
             caption, ui::MessageIcon::Warning, false});
    }
}

void CMergePropertyDlg::ShowResult(const properties::MergeMessage& message) {
    ui::UnattendedInteraction unattended;
    // While quitting, the message goes to the unattended interaction, so no box holds up the end
    // of the program. An empty caption becomes the application's name.
    ui::Interaction& shown = m_quitting ? unattended : ui::CurrentInteraction();
    shown.Message(this, message.text,
                  message.caption.isEmpty() ? QString::fromUtf8(ui::kAppName) : message.caption,
                  message.icon, ui::MessageButtons::Ok, std::nullopt);
}

void CMergePropertyDlg::Quit() {
    // Set before anything else, so that the copy's question and its result already see it.
    m_quitting = true;
    // With no copy running this closes the dialog. During a copy it only records Rejected, and
    // OnCopyEnded closes with that value once the wait below hands over the result.
    done(QDialog::Rejected);
    // Nobody waits for the dialog's work any more: its end is taken here, and closes it.
    m_work.WaitAndHandOver();
}

// A multi-gigabyte copy takes minutes: meanwhile the dialog repaints and answers, as the
// main window does during a run. The copy's question comes back to this thread.
void CMergePropertyDlg::StartCopy(const std::string& source, bool createLevels) {
    ShowCopying(true);
    platform::MergeCopyCalls calls;
    calls.atStep = m_copyStep;
    m_work.Start(
        [&] {
            // The copy works on its own copies of the source, root and relative path, so its
            // thread does not read the dialog's strings.
            return std::make_unique<properties::ServedMergeCopy>(
                [source, root = m_mergeRoot, relPath = m_relPath,
                 createLevels](const platform::MergeCopyCalls& given) {
                    return engine::CopyToMergeFrom(source, root, relPath, createLevels, given);
                },
                calls,
                [this](int reason) { return !m_quitting && AskReplaceWithoutBackup(reason); });
        },
        nullptr, [this](platform::MergeResult result) { OnCopyEnded(result); });
}

bool CMergePropertyDlg::AskReplaceWithoutBackup(int reason) {
    // Yes loses the old file for good: a second Return must not give it.
    return ui::ShowMessageBox(this, properties::ReplaceWithoutBackupQuestion(reason),
                              ui::MessageIcon::Warning, ui::MessageButtons::YesNo,
                              QCoreApplication::translate("CMergePropertyDlg", "上書き"),
                              ui::MessageAnswer::No) == ui::MessageAnswer::Yes;
}

// Calls come in pairs, true before false, because the second reads the states stored by the first.
// With the old file missing, the stored states are true, true, true, false, false, and the last
// two buttons stay disabled after the copy.
void CMergePropertyDlg::ShowCopying(bool copying) {
    if (copying) {
        // Forgets a close left from an earlier copy, which would otherwise close the dialog after
        // this one.
        m_closeAfterCopy.reset();
        m_enabledBeforeCopy.clear();
    }
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        QWidget* button = ui::FindControl(*this, kButtons[i]);
        if (copying) {
            m_enabledBeforeCopy.push_back(button->isEnabled());
        }
        button->setEnabled(!copying && m_enabledBeforeCopy[i]);
    }
    m_copyButton->setText(copying ? QCoreApplication::translate("CMergePropertyDlg", "コピー中…")
                                  : CopyVerb());
    if (copying) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

// Follows m_targetFound as of the first show, so the button, the question and its caption agree.
QString CMergePropertyDlg::CopyVerb() const {
    return m_targetFound ? QCoreApplication::translate("CMergePropertyDlg", "上書き")
                         : QCoreApplication::translate("CMergePropertyDlg", "コピー");
}

// The merge view's reading needs no dialog to wait for it: a close ends the dialog at once.
void CMergePropertyDlg::done(int result) {
    // Returning without the base call keeps the dialog open until OnCopyEnded calls done() again.
    // If several closes are asked for, the last result counts.
    if (m_work.Current<properties::ServedMergeCopy>() != nullptr) {
        m_closeAfterCopy = result;
        return;
    }
    QDialog::done(result);
}

// Creates nothing itself: the answer travels to the copy as createLevels.
std::optional<bool> CMergePropertyDlg::PrepareTargetDirectory() {
    // With merge root "/m", "/src/a.c" has its last slash at 4 and gives "/m/src". For "/a.c" the
    // slash is at 0, and the directory is the merge root itself.
    const size_t slash = m_relPath.rfind('/');
    const std::string directory =
        m_mergeRoot + (slash == std::string::npos ? std::string() : m_relPath.substr(0, slash));
    const QString caption = QCoreApplication::translate("CMergePropertyDlg", "ディレクトリ作成");
    struct stat st;
    if (::stat(directory.c_str(), &st) != 0) {
        const QString question =
            ui::NameDisplayText(directory) +
            QCoreApplication::translate("CMergePropertyDlg",
                                        "\nは存在しません。作成してもよろしいですか");
        if (ui::ShowMessageBox(this, question, ui::MessageIcon::Question, ui::MessageButtons::YesNo,
                               caption) != ui::MessageAnswer::Yes) {
            return std::nullopt;
        }
        return true;
    }
    // stat follows symbolic links, so a link to a directory is accepted here.
    if (!S_ISDIR(st.st_mode)) {
        ui::ShowMessageBox(
            this, QCoreApplication::translate("CMergePropertyDlg", "ディレクトリが掘れません\n"),
            ui::MessageIcon::Error, ui::MessageButtons::Ok, caption);
        return std::nullopt;
    }
    return false;
}

void CMergePropertyDlg::OnCompareNewMerge() {
    CompareWithMerge(m_newRoot, m_relPath);
}

void CMergePropertyDlg::OnCompareOldMerge() {
    CompareWithMerge(m_oldRoot, OldRelPath());
}

// A moved file: each file at its own path, the merge file where the dialog found it.
void CMergePropertyDlg::OnMergeView() {
    m_openMergeView(
        this, m_work,
        {m_newRoot + m_relPath, m_oldRoot + OldRelPath(), m_mergeRoot + m_mergeRelPath});
}

const std::string& CMergePropertyDlg::OldRelPath() const {
    return m_oldRelPath.empty() ? m_relPath : m_oldRelPath;
}

void CMergePropertyDlg::CompareWithMerge(const std::string& root, const std::string& relPath) {
    CDiffViewDlg dlg;
    // One relative path serves both sides only when both files lie at it. For a file moved from
    // "/a/x.c" to "/b/x.c", the old file's path differs from m_relPath, so full paths are used
    // wherever the merge file lies.
    if (relPath == m_relPath && m_mergeRelPath == m_relPath) {
        dlg.m_newRoot = root;
        dlg.m_oldRoot = m_mergeRoot;
        dlg.m_relPath = m_relPath;
    } else {
        // A moved file: the two files at their own paths.
        dlg.m_newRoot = root + relPath;
        dlg.m_oldRoot = m_mergeRoot + m_mergeRelPath;
    }
    dlg.exec();
}
