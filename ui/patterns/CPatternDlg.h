#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

// Dialog 103, "拡張子登録": edits the pattern list. OK replaces *patterns with the
// dialog's sorted list and writes it to *patternFile (an error box when that fails);
// Cancel changes nothing.
//
//     CPatternDlg dlg(&m_patterns, &m_patternFile);
//     dlg.exec();
class CPatternDlg : public QDialog {
    Q_OBJECT

public:
    CPatternDlg(std::vector<std::string>* patterns, const std::string* patternFile,
                QWidget* parent = nullptr);

    // Ends the dialog with OK: takes the list over, writes the file.
    void accept() override;

private:
    void UpdateData(bool saveAndValidate);
    void OnInitDialog();
    void OnAdd();
    void OnDelete();
    void OnSelchangeList();
    void SavePatternFile();

    std::vector<std::string>* m_pPatterns;
    const std::string* m_pPatternFile;
    QListWidget* m_patternList;
    QLineEdit* m_patternEdit;
    QPushButton* m_okButton;
    QPushButton* m_deleteButton;
    std::string m_newPattern;
};
