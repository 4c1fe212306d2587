#pragma once

#include <QDialog>

#include <string>

// Dialog 131, "プロパティ": where a file lies in the new and the old tree, with its
// creation time, last-write time and size in each ("---" where it cannot be opened).
//
//     CPropertyDlg dlg;
//     dlg.m_relPath = "/src/a.c"; dlg.m_newRoot = ...; dlg.m_oldRoot = ...;
//     dlg.exec();
class CPropertyDlg : public QDialog {
    Q_OBJECT

public:
    explicit CPropertyDlg(QWidget* parent = nullptr);
    ~CPropertyDlg() override;

    std::string m_relPath;
    // The old file's relative path where it differs (a moved file): empty for m_relPath.
    std::string m_oldRelPath;
    std::string m_newRoot;
    std::string m_oldRoot;

protected:
    // The members are set after construction; the dialog is filled when it first shows.
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    bool m_initialized = false;
};
