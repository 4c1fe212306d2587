#pragma once

#include "platform/ReadFailure.h"
#include "ui/viewer/DiffComputation.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <string>

class CDiffEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace viewer {
class WordMarkCache;
}

// The difference viewer, dialog 104: one file of two trees as a coloured difference, or a
// file of one tree as a numbered listing, with the change jumps and the search. A
// difference shows in one column (m_diffEdit) or in two (the new file in m_diffEdit on the
// left, the old one in m_oldEdit on the right, one vertical scroll bar for both); the
// commands work in the pane that had the focus last.
//
//     CDiffViewDlg dlg;
//     dlg.m_newRoot = newRoot;   // empty: the old file alone
//     dlg.m_oldRoot = oldRoot;   // empty: the new file alone
//     dlg.m_relPath = relPath;   // empty: the roots name the files themselves
//     dlg.exec();
//
// The window is up at once; the difference is computed on a thread of its own, and
// closing the window before it is ready stops it at its next checkpoint and waits for its
// thread.
class CDiffViewDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDiffViewDlg(QWidget* parent = nullptr);
    ~CDiffViewDlg() override;

    std::string m_relPath;
    std::string m_newRoot;
    std::string m_oldRoot;

    CDiffEdit* m_diffEdit;
    CDiffEdit* m_oldEdit;
    std::string m_newRootText;
    std::string m_oldRootText;
    QString m_searchText;
    int m_marginLeft = 12;
    int m_marginTop = 75;

    // After TextShown: whether every file the mode needs could be read, and else the
    // first one that could not.
    bool ReadOk() const { return m_readOk; }
    const std::string& UnreadablePath() const { return m_unreadablePath; }
    // And why, as found when it was read.
    platform::ReadFailure UnreadableReason() const;

    // Starts reading and comparing the files that the three inputs name, before a window
    // exists, under options (those the window starts with); nothing when both roots are
    // empty.
    static std::shared_ptr<viewer::DiffComputation>
    StartComputation(const std::string& newRoot, const std::string& oldRoot,
                     const std::string& relPath, const linediff::LineOptions& options);
    // Before exec: the line options the window starts with, in place of the viewer's
    // kept ones (a file of the folder comparison opens under that comparison's options).
    void StartWithLineOptions(const linediff::LineOptions& options);
    // A computation started so on this window's inputs: the window shows its result
    // instead of starting its own.
    void UseComputation(std::shared_ptr<viewer::DiffComputation> computation);

    // The two-column view, or the one-column view; starts as the user chose last. Two
    // columns widen the window as far as the screen has room for them.
    void SetSideBySide(bool sideBySide);
    bool SideBySide() const { return m_sideBySide; }
    // The pane the commands work in.
    CDiffEdit* ActiveEdit() const { return m_activeEdit; }

    void UpdateData(bool saveAndValidate);
    void OnUp();
    void OnDown();
    void OnSearch();
    void OnSearchBackward();
    void OnFindShortcut();
    void OnSideBySide();
    // A check box of the line options changed: kept in the settings, and the difference
    // computed again under them.
    void OnLineOption();

signals:
    // Once, when the text (perhaps empty) has first been painted.
    void TextShown(bool readOk);

protected:
    // The window's size and place are kept for the next viewer.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void ConnectControls();
    void ConnectMessages(CDiffEdit* edit);
    void ShowComputation();
    void OnComputed(std::shared_ptr<const viewer::DiffData> data);
    void ShowDocuments();
    void ConnectPanes();
    void OnPainted();
    void ShowEncodings();
    void ShowNotice();
    void ShowNotice(const QString& notice);
    void OnSize(int cx, int cy);
    // The first size: most of the screen's height, and 120 columns of text in each pane.
    QSize FirstSize(bool sideBySide) const;
    // Two columns get the room of two panes, as far as the screen has it.
    void WidenForPanes();
    void ShowLineOptions();
    // A jump or a search asked for while the difference is still computed waits for the
    // text, and the notice says so; true when it has to wait.
    bool WaitsForText(void (CDiffViewDlg::*command)());

    QLineEdit* m_searchEdit;
    QLineEdit* m_newRootEdit;
    QLineEdit* m_oldRootEdit;
    QLabel* m_newEncoding;
    QLabel* m_oldEncoding;
    // Above the text, while there is something to say that the lines do not.
    QLabel* m_notice;
    QPushButton* m_columnsButton;
    CDiffEdit* m_activeEdit;
    bool m_sideBySide;
    std::shared_ptr<const viewer::DiffData> m_data;
    std::shared_ptr<viewer::WordMarkCache> m_marks;
    bool m_initialised = false;
    bool m_computed = false;
    bool m_shown = false;
    bool m_readOk = true;
    std::string m_unreadablePath;
    std::shared_ptr<viewer::DiffComputation> m_computation;
    void (CDiffViewDlg::*m_waitingCommand)() = nullptr;
    linediff::LineOptions m_lineOptions;
};
