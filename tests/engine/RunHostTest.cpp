#include "tests/engine/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Paths = std::vector<std::string>;

class RunHostTest : public testing::Test {
protected:
    void SetUp() override {
        // One file and at most one subdirectory per directory, so the order is fixed.
        makeFile(m_dir / "new/a.c", "1");
        makeFile(m_dir / "new/sub/b.c", "b");
        makeFile(m_dir / "old/a.c", "2");
        m_host.m_newRoot = m_dir / "new";
        m_host.m_oldRoot = m_dir / "old";
        m_host.m_patterns = {"*"};
    }
    void TearDown() override { s_runningDlg = nullptr; }

    TempDir m_dir;
    RecordingHost m_host;
};

TEST_F(RunHostTest, RunsThePassesInOrderWithTheirStatusTexts) {
    m_host.m_added = {"/stale"};
    m_host.m_deleted = {"/stale"};
    m_host.m_abort = true;
    m_host.RunComparison();
    EXPECT_EQ(m_host.m_statuses, Paths({
                                     "",
                                     "Pass 1: ディレクトリ検索\r" + m_host.m_newRoot,
                                     "Pass 1: ディレクトリ検索\r" + m_host.m_newRoot + "/sub",
                                     "Pass 1: ディレクトリ検索\r" + m_host.m_oldRoot,
                                     "Pass 2: 新規・更新ファイル検索\r /a.c",
                                     "Pass 2: 新規・更新ファイル検索\r /sub/b.c",
                                     "Pass 3: 削除ファイル検索\r /a.c",
                                 }));
    EXPECT_EQ(m_host.m_changed, Paths({"/a.c"}));
    EXPECT_EQ(m_host.m_added, Paths({"/sub/b.c"}));
    EXPECT_TRUE(m_host.m_deleted.empty());
    EXPECT_FALSE(m_host.m_abort);
    EXPECT_EQ(s_runningDlg, &m_host);
}

TEST_F(RunHostTest, StopDuringTheNewScanEndsTheRunWithoutResults) {
    m_host.m_onStatus = [this](const std::string& text) {
        if (text.rfind("Pass 1", 0) == 0) {
            m_host.m_abort = true;
        }
        return true;
    };
    m_host.RunComparison();
    // The old tree is never searched, the passes open nothing and show nothing.
    EXPECT_EQ(m_host.m_statuses, Paths({"", "Pass 1: ディレクトリ検索\r" + m_host.m_newRoot}));
    EXPECT_TRUE(m_host.m_added.empty() && m_host.m_changed.empty() && m_host.m_deleted.empty());
    EXPECT_TRUE(m_host.m_abort);
}

TEST_F(RunHostTest, QuitRequestWindsTheRunDownWithoutSettingStop) {
    bool quitting = false;
    m_host.m_onStatus = [&quitting](const std::string& text) {
        quitting = quitting || text.rfind("Pass 2", 0) == 0;
        return !quitting;
    };
    m_host.RunComparison();
    // Pass 2 ends at its first file; Pass 3 asks once more, gets no, and ends too.
    ASSERT_EQ(m_host.m_statuses.size(), 6u);
    EXPECT_EQ(m_host.m_statuses[4], "Pass 2: 新規・更新ファイル検索\r /a.c");
    EXPECT_EQ(m_host.m_statuses[5], "Pass 3: 削除ファイル検索\r /a.c");
    EXPECT_TRUE(m_host.m_added.empty() && m_host.m_changed.empty() && m_host.m_deleted.empty());
    EXPECT_FALSE(m_host.m_abort);
}

TEST_F(RunHostTest, PrepareRootsNormalisesAndChecks) {
    m_host.m_newEntry = " " + m_host.m_newRoot + "/";
    m_host.m_oldEntry = m_host.m_newRoot + "\t";
    EXPECT_EQ(m_host.PrepareRoots(), RootsCheck::Same);
    EXPECT_EQ(m_host.m_oldRoot, m_dir / "new");

    m_host.m_oldEntry = m_dir / "old/a.c";
    EXPECT_EQ(m_host.PrepareRoots(), RootsCheck::Missing);
    EXPECT_EQ(m_host.m_newRoot, m_dir / "new");
    EXPECT_EQ(m_host.m_oldRoot, "");

    m_host.m_oldEntry = m_dir / "old";
    EXPECT_EQ(m_host.PrepareRoots(), RootsCheck::Accepted);
}

TEST(SetStatusTest, FormatsByThePrintfRules) {
    RecordingHost host;
    EXPECT_TRUE(SetStatus(&host, "Pass 2: %s\r %s", "x", "/a.c"));
    std::string longPath(5000, 'p');
    EXPECT_TRUE(SetStatus(&host, "[%s] %d", longPath.c_str(), 7));
    EXPECT_EQ(host.m_statuses, Paths({"Pass 2: x\r /a.c", "[" + longPath + "] 7"}));
    host.m_onStatus = [](const std::string&) { return false; };
    EXPECT_FALSE(SetStatus(&host, "%s", ""));
    EXPECT_TRUE(SetStatus(nullptr, "%s", "no host"));
}

TEST(SetStatusTest, ADestroyedHostIsNoLongerTheRunningOne) {
    auto host = std::make_unique<RecordingHost>();
    RecordingHost other;
    s_runningDlg = &other;
    host.reset();
    EXPECT_EQ(s_runningDlg, &other);
    host = std::make_unique<RecordingHost>();
    s_runningDlg = host.get();
    host.reset();
    EXPECT_EQ(s_runningDlg, nullptr);
}

} // namespace
