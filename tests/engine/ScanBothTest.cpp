#include "engine/ScanBoth.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/ProcessCounts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace engine;

namespace {

// Enough folders in the new tree for the old tree's scan to start on a second thread.
constexpr int kNewFolders = 300;
constexpr int kOldFolders = 600;

// Link loops and, unless the tests run as root, a folder that cannot be read, in both
// trees, so each scan has odd entries and trouble to report all along its way.
void MakeTrees(const TempDir& dir) {
    for (const auto& [side, folders] : {std::pair{"new", kNewFolders}, {"old", kOldFolders}}) {
        const std::string root = dir / side;
        for (int d = 0; d < folders; ++d) {
            const std::string sub = root + "/d" + std::to_string(d / 20) + "/e" + std::to_string(d);
            makeDir(sub);
            if (d % 50 == 7) {
                ASSERT_EQ(::symlink(root.c_str(), (sub + "/up").c_str()), 0);
            }
            if (d % 150 == 9) {
                makeDir(sub + "/locked");
                ::chmod((sub + "/locked").c_str(), 0);
            }
        }
    }
}

struct ScanRecord {
    std::vector<Progress> statuses;
    std::vector<std::string> trouble;
    std::vector<OddEntry> odd;
    bool operator==(const ScanRecord&) const = default;
};

// What a host saw of both scans with that many readers; stopAt, when set, is the report
// at which the host presses Stop.
ScanRecord ScanWith(unsigned readers, const TempDir& dir, const Progress* stopAt = nullptr) {
    RecordingHost host;
    host.m_onStatus = [&host, stopAt](const Progress& progress) {
        host.m_abort = host.m_abort || (stopAt != nullptr && progress == *stopAt);
        return true;
    };
    const platform::PatternList patterns = platform::PatternList::FromLines({"*"});
    ScanBoth(dir / "new", dir / "old", host, patterns, readers);
    return {host.m_statuses, host.m_trouble, host.m_odd};
}

class ScanBothTest : public testing::Test {
protected:
    void SetUp() override { MakeTrees(m_dir); }
    TempDir m_dir;
};

TEST_F(ScanBothTest, ReportsBothTreesInTheOrderOfOneScanAfterTheOther) {
    const ScanRecord alone = ScanWith(1, m_dir);
    ASSERT_GT(alone.statuses.size(), size_t{kNewFolders + kOldFolders});
    const auto oldOdd = std::count_if(alone.odd.begin(), alone.odd.end(),
                                      [](const OddEntry& entry) { return entry.side == Side::Old; });
    EXPECT_EQ(oldOdd, kOldFolders / 50);
    EXPECT_EQ(alone.trouble.size(), ::geteuid() == 0 ? 0u : 6u);
    EXPECT_TRUE(ScanWith(8, m_dir) == alone);
}

TEST_F(ScanBothTest, StopEndsBothScansWhereOneScanAfterTheOtherWouldEnd) {
    const ScanRecord alone = ScanWith(1, m_dir);
    // In the new tree once the old tree's scan runs beside it, at the old tree's root, and
    // deep in the old tree.
    const size_t oldRootAt = std::find_if(alone.statuses.begin(), alone.statuses.end(),
                                          [this](const Progress& progress) {
                                              return progress.path == m_dir / "old";
                                          }) -
                             alone.statuses.begin();
    for (size_t at : {size_t{kNewFolders}, oldRootAt, oldRootAt + 100}) {
        const ScanRecord stopped = ScanWith(1, m_dir, &alone.statuses[at]);
        EXPECT_EQ(stopped.statuses.size(), at + 1);
        EXPECT_TRUE(ScanWith(8, m_dir, &alone.statuses[at]) == stopped) << at;
    }
}

TEST_F(ScanBothTest, OldTreeIsScannedOnASecondThreadOnlyBesideALargeNewTree) {
    const size_t threads = CountEntries("/proc/self/task");
    size_t most = 0;
    RecordingHost host;
    host.m_onStatus = [&most](const Progress&) {
        most = std::max(most, CountEntries("/proc/self/task"));
        return true;
    };
    const platform::PatternList patterns = platform::PatternList::FromLines({"*"});
    // A small new tree: both scans on the run's thread.
    ScanBoth(m_dir / "new/d1", m_dir / "old", host, patterns, 8);
    EXPECT_EQ(most, threads);
    ScanBoth(m_dir / "new", m_dir / "old", host, patterns, 8);
    EXPECT_GT(most, threads);
}

TEST_F(ScanBothTest, QuitInTheNewTreeHandsNothingOfTheOldTreeOver) {
    RecordingHost host;
    size_t seen = 0;
    host.m_onStatus = [&seen](const Progress&) { return ++seen <= kNewFolders; };
    const platform::PatternList patterns = platform::PatternList::FromLines({"*"});
    const ScannedTrees trees = ScanBoth(m_dir / "new", m_dir / "old", host, patterns, 8);
    EXPECT_TRUE(host.m_quitSeen);
    EXPECT_FALSE(host.m_abort);
    for (const Progress& progress : host.m_statuses) {
        EXPECT_EQ(progress.path.rfind(m_dir / "old", 0), std::string::npos) << progress.path;
    }
    EXPECT_TRUE(std::none_of(host.m_odd.begin(), host.m_odd.end(),
                             [](const OddEntry& entry) { return entry.side == Side::Old; }));
    ASSERT_NE(trees.oldTree, nullptr);
}

} // namespace
