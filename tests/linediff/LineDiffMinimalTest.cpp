#include "linediff/internal/LineDiffStages.h"
#include "tests/linediff/DiffTestData.h"

#include <gtest/gtest.h>

using namespace linediff;

namespace {

// Every line of both files once and in order, common steps only on equal lines; with
// addedFirst, no deleted line is directly followed by an added one.
void ExpectSoundPath(const LineDiffStages& diff, bool addedFirst, const std::string& where) {
    const std::vector<DiffStep>& path = diff.Path();
    ASSERT_FALSE(path.empty()) << where;
    EXPECT_EQ(path.front().newPos, 0u) << where;
    EXPECT_EQ(path.front().oldPos, 0u) << where;
    EXPECT_EQ(path.back().newPos, diff.NewCount()) << where;
    EXPECT_EQ(path.back().oldPos, diff.OldCount()) << where;
    bool lastDeleted = false;
    for (size_t n = 1; n < path.size(); ++n) {
        uint32_t dn = path[n].newPos - path[n - 1].newPos;
        uint32_t dk = path[n].oldPos - path[n - 1].oldPos;
        ASSERT_TRUE(dn + dk == 1 || (dn == 1 && dk == 1)) << where << " step " << n;
        if (dn == 1 && dk == 1) {
            ASSERT_EQ(diff.NewLines()[path[n].newPos - 1], diff.OldLines()[path[n].oldPos - 1])
                << where << " step " << n;
        }
        if (addedFirst) {
            ASSERT_FALSE(lastDeleted && dn == 1 && dk == 0) << where << " step " << n;
        }
        lastDeleted = dn == 0;
    }
}

struct BudgetCase {
    const char* name;
    uint64_t budget;
    bool addedFirst;
};

// The minimal count of added plus deleted lines is N + M - 2 LCS, whether the band fits
// the budget or the linear-space method takes over (wholly, or splitting until parts fit).
TEST(LineDiffMinimalTest, ChangesAreTheLeastPossible) {
    const BudgetCase budgets[] = {
        {"band", LineDiffStages::kMatrixBudget, false},
        {"linear space only", 0, true},
        {"linear space, parts in the band", 4000, true},
    };
    DiffTestData data(7);
    for (int n = 0; n < 400; ++n) {
        uint32_t alphabet = 2 + data.Below(12);
        std::vector<std::string> oldLines = data.Lines(data.Below(n < 300 ? 30 : 400), alphabet);
        std::vector<std::string> newLines =
            data.Edit(oldLines, 0.05 + 0.1 * data.Below(6), alphabet);
        size_t least = newLines.size() + oldLines.size() - 2 * LcsLength(newLines, oldLines);
        for (const BudgetCase& budget : budgets) {
            LineDiffStages diff;
            diff.SetMatrixBudget(budget.budget);
            diff.SetLines(newLines, oldLines);
            diff.BuildText();
            std::string where = std::string(budget.name) + " pair " + std::to_string(n);
            ASSERT_EQ(ChangedLines(diff.Path()), least) << where;
            ExpectSoundPath(diff, budget.addedFirst, where);
        }
    }
}

TEST(LineDiffMinimalTest, LinearSpaceTextKeepsTheFormat) {
    LineDiffStages diff;
    diff.SetMatrixBudget(0);
    diff.SetLines({"a", "b", "c", "d", "z"}, {"a", "x", "c", "d", "e", "z"});
    diff.BuildText();
    EXPECT_EQ(diff.Text(),
              "\n     1     1 | a\nb     2 >>>>> | b\nc <<<<<     2 | x\n"
              "a     3     3 | c\n     4     4 | d\nc <<<<<     5 | e\na     5     6 | z\n");
}

} // namespace
