/*
 * Builds the main window from its dialog template, links the controls to their handlers and keeps
 * the window's fields, its controls and the stored settings in step. The fields hold the state:
 * UpdateData moves them to and from the controls, and the option handlers save a setting as soon
 * as its box is clicked. Command-line folders pass through StartWith into the same fields and then
 * into OnStart. One WorkController tells whether work is running, and a close asked for meanwhile
 * is put off until that work has ended. The title follows the roots of the last result and is
 * fitted again on each resize.
 */
#include "ui/main/CCompareDlg.h"

#include "engine/RootTails.h"
#include "linediff/KeptLineOptions.h"
#include "platform/CompareSettings.h"
#include "platform/CurrentDirectory.h"
#include "platform/PatternFile.h"
#include "platform/SettingsDir.h"
#include "res/CompareDlgTemplate.h"
#include "res/ResourceIds.h"
#include "ui/common/AnchorLayout.h"
#include "ui/common/DataExchange.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Fonts.h"
#include "ui/common/HistoryCombo.h"
#include "ui/common/Interaction.h"
#include "ui/common/TextConversion.h"
#include "ui/common/WindowPlacement.h"
#include "ui/main/DropTarget.h"
#include "ui/main/QuitRequest.h"
#include "ui/main/ResultList.h"
#include "ui/main/ResultPane.h"
#include "ui/patterns/CPatternDlg.h"
#include "ui/viewer/LineOptionBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>

using namespace engine;

std::string s_lastFolder;

namespace {

// The name under which the window's size and place are kept.
constexpr const char* kPlacementName = "main";

// The first time: room in the list for paths of about 100 characters, and three quarters
// of the screen's height for the results.
QSize FirstSize(const QWidget& window) {
    // At an average character width of 7 pixels this asks for 700 pixels, unless the window's
    // minimum width is larger.
    constexpr int kPathCharacters = 100;
    return QSize(std::max(window.minimumWidth(),
                          kPathCharacters * window.fontMetrics().averageCharWidth()),
                 std::max(window.minimumHeight(), ui::ScreenRoom(window).height() * 3 / 4));
}

// The text up to and with its character at index, and an ellipsis if more follows.
QString CutAfter(const QString& text, qsizetype index) {
    // Index 2 in "abcdef" gives "abc…". An index at or past the last character returns the text
    // unchanged, without an ellipsis.
    return index + 1 < text.size() ? text.left(index + 1) + QChar(0x2026) : text;
}

} // namespace

QIcon CCompareDlg::ProgramIcon() {
    QIcon icon;
    // Each size has an image of its own in the resources, so a new size here needs a matching file
    // there.
    for (int size : {16, 32, 48, 128}) {
        icon.addFile(QStringLiteral(":/res/dirsift-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

// The order of the steps matters. The control pointers are fetched first, because MakeResultTree
// hands the list to the result pane and ConnectControls uses the combos, the list and the tree.
// OnInitDialog then needs the pane and the history path.
CCompareDlg::CCompareDlg(QWidget* parent) : QDialog(parent), m_hIcon(ProgramIcon()) {
    // The callback supplies the view for the result list alone and answers nullptr for any other
    // control id.
    const ui::DialogUnits units = ui::BuildDialog(*this, res::CompareDlgTemplate(), {},
                    [](const res::ControlTemplate& c, QWidget* parent) -> QListView* {
                        return c.id == res::IDC_RESULT_LIST ? resultlist::MakeView(parent)
                                                            : nullptr;
                    });
    // A desktop window that grows from the template's size.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_mergeCombo = ui::control<QComboBox>(*this, res::IDC_MERGE_DIR);
    m_oldCombo = ui::control<QComboBox>(*this, res::IDC_OLD_DIR);
    m_newCombo = ui::control<QComboBox>(*this, res::IDC_NEW_DIR);
    for (QComboBox* combo : {m_newCombo, m_oldCombo, m_mergeCombo}) {
        ui::ShowPathsWithBackslashes(*combo);
    }
    m_resultList = ui::control<QListView>(*this, res::IDC_RESULT_LIST);
    ui::ShowPathsWithBackslashes(*m_resultList);
    // A path longer than the list is scrolled to, not cut.
    m_resultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_resultList->setTextElideMode(Qt::ElideNone);
    MakeResultTree(units);
    m_status = ui::control<QLabel>(*this, res::IDC_STATUS);
    // Must be set before OnInitDialog runs, since LoadHistory opens the file at this path.
    m_historyFile = platform::HistoryFilePath();
    s_lastFolder = platform::CurrentDirectory();
    ConnectControls();
    SetUpKeyboard();
    InstallRightButtonMenu();
    connect(&QuitRequest::Instance(), &QuitRequest::requested, this, &CCompareDlg::OnQuitRequest);
    OnInitDialog();
    ui::RestorePlacement(*this, kPlacementName, FirstSize(*this));
}

CCompareDlg::~CCompareDlg() = default;

// The tree stands where the list does, one of them shown at a time.
void CCompareDlg::MakeResultTree(const ui::DialogUnits& units) {
    // The tree has no entry in the template, so it is made by hand and borrows the list's
    // rectangle and anchor from there.
    m_resultTree = new QTreeView(this);
    m_resultTree->setObjectName(QStringLiteral("resultTree"));
    ui::ShowPathsWithBackslashes(*m_resultTree);
    const auto& controls = res::CompareDlgTemplate().controls;
    // The result is used below without a test for end(), so the template has to keep an entry with
    // the list's id.
    const auto list = std::find_if(controls.begin(), controls.end(), [](const auto& c) {
        return c.id == res::IDC_RESULT_LIST;
    });
    ui::AnchorLayout::Of(*this)->Add(m_resultTree, units.Rect(list->x, list->y, list->w, list->h),
                                     list->anchor, false);
    m_resultPane = new ResultPane(*m_resultList, *m_resultTree,
                                  *ui::FindControl(*this, res::IDC_RESULT_FILTERS),
                                  *ui::control<QLineEdit>(*this, res::IDC_NAME_FILTER),
                                  *ui::control<QPushButton>(*this, res::IDC_TREE_VIEW), this);
    // The saved view is restored before viewSwitched is connected, so this call cannot reach
    // OnViewSwitched and write the setting back.
    m_resultPane->ShowTree(platform::LoadTreeView());
    connect(m_resultPane, &ResultPane::viewSwitched, this, &CCompareDlg::OnViewSwitched);
    // The toggle of "新と同じ" and the check box "新と同じを隠す" are one filter.
    connect(m_resultPane, &ResultPane::filtersChanged, this, [this] {
        // The box means "hide" and the filter flag means "show", hence the negation. setChecked
        // does not emit clicked, so OnHideTaken is not run by this update and the two cannot call
        // each other in a circle.
        ui::control<QCheckBox>(*this, res::IDC_HIDE_TAKEN)
            ->setChecked(!m_resultPane->Filter().mergeStates[static_cast<size_t>(MergeState::Taken)]);
    });
}

void CCompareDlg::OnViewSwitched(bool tree) {
    platform::SaveTreeView(tree);
}

void CCompareDlg::ConnectControls() {
    // A push button with a plain handler needs just a row here; the loop below looks up the
    // control by its id and connects it.
    const std::pair<int, void (CCompareDlg::*)()> buttons[] = {
        {res::IDC_SETTINGS, &CCompareDlg::OnSettings},
        {res::IDC_BROWSE_NEW, &CCompareDlg::OnBrowseNew},
        {res::IDC_BROWSE_OLD, &CCompareDlg::OnBrowseOld},
        {res::IDC_START, &CCompareDlg::OnStart},
        {res::IDC_STOP, &CCompareDlg::OnStop},
        {res::IDC_REPORT, &CCompareDlg::OnReport},
        {res::IDC_MERGE_ALL, &CCompareDlg::OnMergeAll},
        {res::IDC_BROWSE_MERGE, &CCompareDlg::OnBrowseMerge},
    };
    for (const auto& [id, handler] : buttons) {
        connect(ui::control<QPushButton>(*this, id), &QPushButton::clicked, this, handler);
    }
    // The check boxes are connected through clicked, not toggled, so the setChecked calls that
    // load settings or refresh the window do not run the handlers.
    connect(ui::control<QCheckBox>(*this, res::IDC_USE_MERGE), &QCheckBox::clicked, this,
            &CCompareDlg::OnMergeCheck);
    connect(ui::control<QCheckBox>(*this, res::IDC_IGNORE_LINE_ENDS), &QCheckBox::clicked, this,
            &CCompareDlg::OnIgnoreLineEnds);
    connect(ui::control<QCheckBox>(*this, res::IDC_FIND_MOVES), &QCheckBox::clicked, this,
            &CCompareDlg::OnFindMoves);
    connect(ui::control<QCheckBox>(*this, res::IDC_COMPARE_ARCHIVES), &QCheckBox::clicked, this,
            &CCompareDlg::OnCompareArchives);
    for (const viewer::LineOptionBox& box : viewer::kLineOptionBoxes) {
        connect(ui::control<QCheckBox>(*this, box.id), &QCheckBox::clicked, this,
                &CCompareDlg::OnLineOption);
    }
    connect(ui::control<QCheckBox>(*this, res::IDC_HIDE_TAKEN), &QCheckBox::clicked, this,
            &CCompareDlg::OnHideTaken);
    // activated reports a choice made by the user. The index changes that RefreshEntry and the
    // history code make do not emit it, so they do not come back through SelectInto.
    connect(m_newCombo, &QComboBox::activated, this, &CCompareDlg::OnSelchangeNew);
    connect(m_oldCombo, &QComboBox::activated, this, &CCompareDlg::OnSelchangeOld);
    connect(m_mergeCombo, &QComboBox::activated, this, &CCompareDlg::OnSelchangeMerge);
    connect(m_resultList, &QListView::doubleClicked, this, &CCompareDlg::OnDblclkResultList);
    connect(m_resultTree, &QTreeView::doubleClicked, this, &CCompareDlg::OnDblclkResultList);
    AcceptDrops(*m_newCombo, m_newEntry);
    AcceptDrops(*m_oldCombo, m_oldEntry);
    AcceptDrops(*m_mergeCombo, m_mergeDir);
}

// The combo takes the drop, not its edit field (which would insert the URL as text). Two
// folders dropped at once are the new and the old one, wherever they are dropped, while
// those inputs are open; else the first path dropped is the combo's.
void CCompareDlg::AcceptDrops(QComboBox& combo, std::string& member) {
    combo.lineEdit()->setAcceptDrops(false);
    // The callback keeps a reference to member beyond this call, so callers pass a field of the
    // window, not a local variable.
    new DropTarget(combo, [this, &member](const std::vector<std::string>& paths) {
        // Paths after the second are ignored. In the other branch front() relies on the drop
        // target handing over at least one path.
        if (paths.size() >= 2 && m_newCombo->isEnabled() && m_oldCombo->isEnabled()) {
            m_newEntry = paths[0];
            m_oldEntry = paths[1];
        } else {
            member = paths.front();
        }
        UpdateData(false);
    });
}

void CCompareDlg::OnInitDialog() {
    UpdateData(false);
    setWindowIcon(m_hIcon);
    m_status->clear();
    // These commands need a run in progress or its results, and there is neither yet.
    for (int id : {res::IDC_STOP, res::IDC_REPORT, res::IDC_HIDE_TAKEN, res::IDC_MERGE_ALL}) {
        ui::FindControl(*this, id)->setEnabled(false);
    }
    m_resultPane->SetEnabled(false);
    LoadPatterns();
    UpdateMergeControls();
    LoadHistory();
    m_ignoreLineEnds = platform::LoadIgnoreLineEnds();
    ui::control<QCheckBox>(*this, res::IDC_IGNORE_LINE_ENDS)->setChecked(m_ignoreLineEnds);
    m_findMoves = platform::LoadFindMoves();
    ui::control<QCheckBox>(*this, res::IDC_FIND_MOVES)->setChecked(m_findMoves);
    m_compareArchives = platform::LoadCompareArchives();
    ui::control<QCheckBox>(*this, res::IDC_COMPARE_ARCHIVES)->setChecked(m_compareArchives);
    m_lineOptions = linediff::LoadKeptLineOptions(platform::kCompareSection);
    for (const viewer::LineOptionBox& box : viewer::kLineOptionBoxes) {
        // The table ties each box to one field of m_lineOptions by a member pointer; OnLineOption
        // reads the boxes back through the same table.
        ui::control<QCheckBox>(*this, box.id)->setChecked(m_lineOptions.*box.option);
    }
}

// Count from the next Start on, and the viewer opened from the list starts with them.
void CCompareDlg::OnLineOption() {
    // All line option boxes share this handler, so it reads every one of them again instead of
    // finding out which was clicked.
    for (const viewer::LineOptionBox& box : viewer::kLineOptionBoxes) {
        m_lineOptions.*box.option = ui::control<QCheckBox>(*this, box.id)->isChecked();
    }
    linediff::SaveKeptLineOptions(platform::kCompareSection, m_lineOptions);
}

// Counts from the next Start on.
void CCompareDlg::OnIgnoreLineEnds() {
    m_ignoreLineEnds = ui::control<QCheckBox>(*this, res::IDC_IGNORE_LINE_ENDS)->isChecked();
    platform::SaveIgnoreLineEnds(m_ignoreLineEnds);
}

// Counts from the next Start on.
void CCompareDlg::OnFindMoves() {
    m_findMoves = ui::control<QCheckBox>(*this, res::IDC_FIND_MOVES)->isChecked();
    platform::SaveFindMoves(m_findMoves);
}

// Counts from the next Start on.
void CCompareDlg::OnCompareArchives() {
    m_compareArchives = ui::control<QCheckBox>(*this, res::IDC_COMPARE_ARCHIVES)->isChecked();
    platform::SaveCompareArchives(m_compareArchives);
}

void CCompareDlg::LoadPatterns() {
    platform::MoveReportToStateDirectory();
    platform::PatternFiles files = platform::PatternFilePaths();
    m_patternFile = files.patternFile;
    m_reportFile = files.reportFile;
    // Reads from the path stored just above, so the paths have to be taken over first.
    m_patterns = platform::LoadPatterns(m_patternFile);
}

bool CCompareDlg::UpdateData(bool saveAndValidate) {
    if (!saveAndValidate) {
        // The merge text is set as plain text, while the new and old entries go through
        // RefreshEntry, which also selects a matching history entry.
        m_mergeCombo->setEditText(ui::DisplayText(m_mergeDir));
        ui::control<QCheckBox>(*this, res::IDC_USE_MERGE)->setChecked(m_useMerge != 0);
        RefreshEntry(*m_newCombo, m_newEntry);
        RefreshEntry(*m_oldCombo, m_oldEntry);
        return true;
    }
    // The chain stops at the first refusal. If the new text is too long, the merge text and its
    // tick have already been taken over, while m_oldEntry keeps its earlier value.
    return TakeOverMerge() &&
           ui::TakeOverText(*m_newCombo, m_newCombo->currentText(), ui::kMaxPathBytes,
                            m_newEntry) &&
           ui::TakeOverText(*m_oldCombo, m_oldCombo->currentText(), ui::kMaxPathBytes, m_oldEntry);
}

bool CCompareDlg::TakeOverMerge() {
    if (!ui::TakeOverText(*m_mergeCombo, m_mergeCombo->currentText(), ui::kMaxPathBytes,
                          m_mergeDir)) {
        return false;
    }
    // Reached only once the text was accepted, so a refusal leaves m_useMerge as it was.
    m_useMerge = ui::control<QCheckBox>(*this, res::IDC_USE_MERGE)->isChecked() ? 1 : 0;
    return true;
}

// Paths are case-sensitive here: an entry equal byte for byte wins over one that only
// differs in letter case.
void CCompareDlg::RefreshEntry(QComboBox& combo, const std::string& value) {
    // History entries carry a leading blank. A value " /a/b" chosen from the list therefore finds
    // its entry again, while a picked "/a/b" does not match " /a/b" and falls through to
    // ComboShowValue.
    for (int i = 0; i < combo.count(); ++i) {
        if (ui::ComboGetLBText(combo, i) == value) {
            combo.setCurrentIndex(i);
            return;
        }
    }
    ui::ComboShowValue(combo, value);
}

void CCompareDlg::OnMergeCheck() {
    // UpdateMergeControls looks at m_useMerge, not at the box, so the tick has to be taken over
    // first.
    UpdateData(true);
    UpdateMergeControls();
}

void CCompareDlg::UpdateMergeControls() {
    m_mergeCombo->setEnabled(m_useMerge != 0);
    ui::FindControl(*this, res::IDC_BROWSE_MERGE)->setEnabled(m_useMerge != 0);
}

bool CCompareDlg::StartWith(const std::vector<std::string>& dirs,
                            std::unique_ptr<BackgroundRun> early) {
    std::string* members[] = {&m_newEntry, &m_oldEntry, &m_mergeDir};
    // The position decides the field: new, old, merge. Two directories leave the merge folder and
    // its tick untouched, and anything after the third is ignored.
    for (size_t i = 0; i < dirs.size() && i < 3; ++i) {
        *members[i] = dirs[i];
    }
    if (dirs.size() >= 3) {
        m_useMerge = 1;
    }
    UpdateData(false);
    UpdateMergeControls();
    // The fields are filled even with a single directory, but nothing starts. An early run passed
    // along is destroyed with the parameter on return.
    if (dirs.size() < 2) {
        return false;
    }
    // Cleared so that LastOutcome cannot report an earlier comparison as the end of this one.
    m_lastOutcome.reset();
    // OnStart takes no arguments, so the early run reaches it through this field.
    m_earlyRun = std::move(early);
    OnStart();
    m_earlyRun.reset(); // a refused Start leaves no run behind
    return m_work.IsRunning();
}

void CCompareDlg::done(int result) {
    // While work runs, a close only records its result and asks the work to quit; CloseIfPending
    // takes it up once the work has ended. The placement is saved only on the pass that really
    // closes the window.
    if (m_work.IsRunning()) {
        m_closePending = true;
        m_pendingResult = result;
        m_work.Quit();
        return;
    }
    ui::SavePlacement(*this, kPlacementName);
    QDialog::done(result);
}

void CCompareDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A plain title has nothing to fit, so it is left alone.
    if (m_titleShowsRoots) {
        ShowRootsInTitle();
    }
}

// "DirSift — new ↔ old". Where the title bar has no room for the whole roots, the shortest
// ends of them that still tell them apart, cut at their end if need be (their first
// component is the one that differs).
void CCompareDlg::ShowRootsInTitle() {
    m_titleShowsRoots = true;
    const QString head = QString::fromUtf8(ui::kAppName) + QStringLiteral(" — ");
    const QString between = QStringLiteral(" ↔ ");
    const QFontMetrics metrics(QApplication::font());
    // What remains after the buttons and the fixed text is split evenly between the roots: 800
    // pixels with 200 taken leave 300 for each. The lower bound of 0 keeps a very narrow window
    // from giving a negative width.
    const int room = std::max(
        0, (width() - ui::kTitleBarButtonsWidth - metrics.horizontalAdvance(head + between)) / 2);
    QString newShown = ui::NameDisplayText(m_result.Root(Side::New));
    QString oldShown = ui::NameDisplayText(m_result.Root(Side::Old));
    // One root that is too wide shortens both, since the tails are chosen as a pair.
    if (metrics.horizontalAdvance(newShown) > room || metrics.horizontalAdvance(oldShown) > room) {
        const auto [newTail, oldTail] =
            DistinctTails(m_result.Root(Side::New), m_result.Root(Side::Old));
        newShown = ui::NameDisplayText(newTail);
        oldShown = ui::NameDisplayText(oldTail);
        const QString newCut = metrics.elidedText(newShown, Qt::ElideRight, room);
        const QString oldCut = metrics.elidedText(oldShown, Qt::ElideRight, room);
        // Two tails with a long common start can be cut to the same text, which would no longer
        // tell the roots apart.
        if (newCut != oldCut) {
            newShown = newCut;
            oldShown = oldCut;
        } else {
            // Too narrow for the character that tells them apart: keep it, over the room.
            const auto differ = qsizetype(
                std::mismatch(newShown.begin(), newShown.end(), oldShown.begin(), oldShown.end())
                    .first -
                newShown.begin());
            // For "v1-src" and "v2-src" differ is 1, which gives "v1…" and "v2…". If one text is
            // the start of the other, as "app" of "apple", differ is 3: the shorter stays whole
            // and the longer becomes "appl…". Equal texts are not cut at all.
            newShown = CutAfter(newShown, differ);
            oldShown = CutAfter(oldShown, differ);
        }
    }
    setWindowTitle(head + newShown + between + oldShown);
}

void CCompareDlg::ShowPlainTitle() {
    // Without this reset the next resize would put the roots back into the title.
    m_titleShowsRoots = false;
    setWindowTitle(QString::fromUtf8(ui::kAppName));
}

void CCompareDlg::OnQuitRequest() {
    // Goes through done like any other close, so running work is ended first.
    done(QDialog::Rejected);
}

void CCompareDlg::OnSettings() {
    // The dialog works on the window's own pattern list and file path through these pointers;
    // exec() returns only when it is closed.
    CPatternDlg dlg(&m_patterns, &m_patternFile);
    dlg.exec();
}
