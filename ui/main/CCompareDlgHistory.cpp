// The directory inputs: the histories in dirsift.ini, the folder picker, the "指定"
// buttons and the choice of a history entry.
#include "CCompareDlg.h"

#include "HistoryCombo.h"
#include "IniFile.h"
#include "Interaction.h"
#include "SettingsDir.h"

#include <QComboBox>
#include <QString>

namespace {

// Loading reads this many entries per input; a running program adds without bound.
constexpr int kLoadedEntries = 5;

// History entries carry one space before the directory, in the list and in the file.
std::string HistoryEntry(const std::string& directory) {
    return " " + directory;
}

// The selected entry, counted only while the edit field shows it (typing over a chosen
// entry leaves Qt's current index behind).
int SelectedEntry(const QComboBox& combo) {
    int index = combo.currentIndex();
    return index >= 0 && combo.itemText(index) == combo.currentText() ? index : -1;
}

} // namespace

void CCompareDlg::LoadHistory() {
    const std::pair<const char*, QComboBox*> inputs[] = {
        {platform::kNewHistorySection, m_newCombo},
        {platform::kOldHistorySection, m_oldCombo},
        {platform::kMergeHistorySection, m_mergeCombo}};
    platform::IniFile history(m_historyFile);
    for (int k = 0; k < kLoadedEntries; ++k) {
        for (const auto& [section, combo] : inputs) {
            std::string value = history.GetString(section, std::to_string(k));
            if (!value.empty()) {
                // Refused beyond the end: a gap ends the section's run of keys.
                ui::ComboInsertString(*combo, k, HistoryEntry(value));
            }
        }
    }
    // Qt selects the first entry put into an empty combo; the lists open unselected.
    for (const auto& [section, combo] : inputs) {
        combo->setCurrentIndex(-1);
    }
}

void CCompareDlg::PromoteHistory(QComboBox& combo, const char* section,
                                 const std::string& directory) {
    const std::string entry = HistoryEntry(directory);
    if (combo.count() > 0) {
        if (int found = ui::ComboFindStringExact(combo, entry); found >= 0) {
            ui::ComboDeleteString(combo, found);
        }
    }
    ui::ComboInsertString(combo, 0, entry);
    platform::IniFile history(m_historyFile);
    for (int i = 0; i < combo.count(); ++i) {
        history.SetString(section, std::to_string(i), ui::ComboGetLBText(combo, i));
    }
    // A history that cannot be written is lost without a message; the list still changed.
    if (platform::EnsureSettingsDirectory()) {
        history.Save();
    }
    combo.setCurrentIndex(0);
}

// The entry's leading blank is no part of the folder the picker should open.
std::string CCompareDlg::BrowseForFolder() {
    std::optional<std::string> picked =
        ui::CurrentInteraction().PickFolder(this, QString(), ui::WithoutLeadingBlanks(s_lastFolder));
    if (!picked || picked->empty()) {
        return {};
    }
    s_lastFolder = *picked;
    return *picked;
}

void CCompareDlg::BrowseInto(QComboBox* combo, std::string& member) {
    if (combo != nullptr) {
        if (int index = SelectedEntry(*combo); index >= 0) {
            member = ui::ComboGetLBText(*combo, index);
            s_lastFolder = member;
        }
    }
    std::string picked = BrowseForFolder();
    if (!picked.empty()) {
        member = picked;
        UpdateData(false);
    }
}

void CCompareDlg::OnBrowseNew() {
    BrowseInto(m_newCombo, m_newEntry);
}

void CCompareDlg::OnBrowseOld() {
    BrowseInto(m_oldCombo, m_oldEntry);
}

// The merge input's selection is not consulted.
void CCompareDlg::OnBrowseMerge() {
    BrowseInto(nullptr, m_mergeDir);
}

void CCompareDlg::SelectInto(QComboBox& combo, std::string& member) {
    int index = combo.currentIndex();
    if (index >= 0) {
        member = ui::ComboGetLBText(combo, index);
        UpdateData(false);
    }
}

void CCompareDlg::OnSelchangeNew() {
    SelectInto(*m_newCombo, m_newEntry);
}

void CCompareDlg::OnSelchangeOld() {
    SelectInto(*m_oldCombo, m_oldEntry);
}

void CCompareDlg::OnSelchangeMerge() {
    SelectInto(*m_mergeCombo, m_mergeDir);
}
