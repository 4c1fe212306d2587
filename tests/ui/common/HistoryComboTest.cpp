/*
 * Exercises the ui::Combo helpers on an editable QComboBox: inserting and deleting by position,
 * finding whole entries, showing a value, and keeping bytes that are not UTF-8. Each test starts
 * with an empty combo, fills it through ComboInsertString and reads it back through the other
 * helpers.
 */
#include "ui/common/HistoryCombo.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

class HistoryComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Together with NoInsert: text can be typed, but Return does not add it to the list, so
        // only the helpers change the entries.
        m_combo.setEditable(true);
        m_combo.setInsertPolicy(QComboBox::NoInsert);
    }
    std::string Entries() const {
        std::string joined;
        for (int i = 0; i < m_combo.count(); ++i) {
            joined += ui::ComboGetLBText(m_combo, i) + "|";
        }
        return joined;
    }
    QComboBox m_combo;
};

} // namespace

TEST_F(HistoryComboTest, InsertsOnlyAtExistingPositions) {
    EXPECT_EQ(ui::ComboInsertString(m_combo, 1, " /beyond"), -1);
    EXPECT_EQ(ui::ComboInsertString(m_combo, 0, " /b"), 0);
    // Position -1 appends: one entry is there already, so the new one gets index 1.
    EXPECT_EQ(ui::ComboInsertString(m_combo, -1, " /c"), 1);
    EXPECT_EQ(ui::ComboInsertString(m_combo, 0, " /a"), 0);
    // With three entries, 3 is the last valid position (the end) and 4 is refused.
    EXPECT_EQ(ui::ComboInsertString(m_combo, 4, " /beyond"), -1);
    EXPECT_EQ(ui::ComboInsertString(m_combo, 3, " /d"), 3);
    EXPECT_EQ(Entries(), " /a| /b| /c| /d|");
    // The result is the number of entries left, 3 of 4; index 3 is then past the end and gives -1.
    EXPECT_EQ(ui::ComboDeleteString(m_combo, 1), 3);
    EXPECT_EQ(ui::ComboDeleteString(m_combo, 3), -1);
    EXPECT_EQ(Entries(), " /a| /c| /d|");
}

TEST_F(HistoryComboTest, FindsWholeEntriesIgnoringCase) {
    ui::ComboInsertString(m_combo, -1, " /Proj-v2");
    ui::ComboInsertString(m_combo, -1, " /Proj");
    EXPECT_EQ(ui::ComboFindStringExact(m_combo, " /proj"), 1);
    EXPECT_EQ(ui::ComboFindStringExact(m_combo, " /PROJ-V2"), 0);
    EXPECT_EQ(ui::ComboFindStringExact(m_combo, " /pro"), -1);
}

TEST_F(HistoryComboTest, RefreshShowsTheEqualEntryOrTheValueItself) {
    ui::ComboInsertString(m_combo, -1, " /proj-v2");
    ui::ComboInsertString(m_combo, -1, " /Proj");

    // The match ignores case, and the edit field takes the entry's own spelling, not the one
    // passed in.
    ui::ComboShowValue(m_combo, " /proj");
    EXPECT_EQ(m_combo.currentIndex(), 1);
    EXPECT_EQ(ui::ComboEditText(m_combo), " /Proj");

    ui::ComboShowValue(m_combo, "/pro"); // a prefix of both entries selects neither
    EXPECT_EQ(m_combo.currentIndex(), -1);
    EXPECT_EQ(ui::ComboEditText(m_combo), "/pro");

    ui::ComboShowValue(m_combo, "");
    EXPECT_EQ(ui::ComboEditText(m_combo), "");
}

TEST_F(HistoryComboTest, EntriesThatAreNotUtf8KeepTheirBytes) {
    // A lone E9 is not valid UTF-8, so a plain conversion to QString and back would lose it.
    const std::string latin1 = " /tmp/caf\xE9";
    ui::ComboInsertString(m_combo, 0, latin1);
    EXPECT_EQ(ui::ComboGetLBText(m_combo, 0), latin1);
    EXPECT_EQ(ui::ComboFindStringExact(m_combo, latin1), 0);
    m_combo.setCurrentIndex(0);
    EXPECT_EQ(ui::ComboEditText(m_combo), latin1);
}
