// The directory inputs: the histories in dirsift.ini, the folder picker, the "指定"
// buttons and the choice of a history entry.
#include "ui/main/CCompareDlg.h"

#include "ui/common/HistoryCombo.h"
#include "platform/IniFile.h"
#include "ui/common/Interaction.h"
#include "platform/SettingsDir.h"

#include "platform/TerminalText.h"

#include <QComboBox>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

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

// A history that cannot be saved is no reason to stop the window, but a user who started
// it from a terminal learns why the history was not kept, once for each reason.
void SayHistoryNotSaved(const std::string& text) {
    static std::set<std::string> s_said;
    if (s_said.insert(text).second) {
        std::fprintf(stderr, "dirsift: %s\n", platform::EscapeControls(text).c_str());
    }
}

// Step 1 and 2 of the promotion: the directory's entry moves to the top of the list.
void PromoteEntry(QComboBox& combo, const std::string& directory) {
    const std::string entry = HistoryEntry(directory);
    if (combo.count() > 0) {
        if (int found = ui::ComboFindStringExact(combo, entry); found >= 0) {
            ui::ComboDeleteString(combo, found);
        }
    }
    ui::ComboInsertString(combo, 0, entry);
}

// Step 3: the list into its section, key by key. An entry the file could not give back
// (a line break, a blank at an end) leaves the whole section as it was: writing the
// others would shift the old entries over it.
void StoreEntries(platform::IniFile& history, const char* section, const QComboBox& combo) {
    for (int i = 0; i < combo.count(); ++i) {
        std::string entry = ui::ComboGetLBText(combo, i);
        if (entry.empty() || entry[0] != ' ' ||
            !platform::ReadsBackAsWritten(std::string_view(entry).substr(1))) {
            SayHistoryNotSaved("the history [" + std::string(section) + "] cannot hold \"" +
                               ui::WithoutLeadingBlanks(entry) + "\" and is left as it was");
            return;
        }
    }
    for (int i = 0; i < combo.count(); ++i) {
        history.SetString(section, std::to_string(i), ui::ComboGetLBText(combo, i));
    }
}

// The window goes on without the history, as it always did; standard error says why.
void SaveHistory(const platform::IniFile& history) {
    if (!platform::EnsureSettingsDirectory() || !history.Save()) {
        SayHistoryNotSaved("cannot save the directory history " + history.Path() + ": " +
                           std::strerror(errno));
    }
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
    PromoteEntry(combo, directory);
    if (m_storeHistory) {
        platform::IniFile history(m_historyFile);
        StoreEntries(history, section, combo);
        SaveHistory(history);
    }
    combo.setCurrentIndex(0);
}

// Both promotions of a Start, saved in one replacement of the file: a kill between two
// saves would leave the new root promoted and the old one not.
void CCompareDlg::PromoteRoots() {
    PromoteEntry(*m_newCombo, m_newRoot);
    PromoteEntry(*m_oldCombo, m_oldRoot);
    if (m_storeHistory) {
        platform::IniFile history(m_historyFile);
        StoreEntries(history, platform::kNewHistorySection, *m_newCombo);
        StoreEntries(history, platform::kOldHistorySection, *m_oldCombo);
        SaveHistory(history);
    }
    m_newCombo->setCurrentIndex(0);
    m_oldCombo->setCurrentIndex(0);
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
