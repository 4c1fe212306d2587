#include "engine/CDirNode.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace engine;

namespace {

Progress Scanning(const std::string& path) {
    return {RunPass::Scan, path};
}

// The full paths of the nodes in pre-order, as the scan must have visited them.
void PreOrder(const CDirNode& node, const std::string& path, std::vector<Progress>& out) {
    std::string full = node.m_name.empty() ? path : path + "/" + node.m_name;
    out.push_back(Scanning(full));
    for (const CDirNode* child = node.m_firstChild; child != nullptr; child = child->m_next) {
        PreOrder(*child, full, out);
    }
}

// The relative paths of all nodes, sorted.
std::string TreeShape(const CDirNode& root) {
    std::vector<std::string> paths;
    std::vector<const CDirNode*> pending = {&root};
    while (!pending.empty()) {
        const CDirNode* node = pending.back();
        pending.pop_back();
        paths.push_back(node->GetRelativePath());
        for (const CDirNode* child = node->m_firstChild; child; child = child->m_next) {
            pending.push_back(child);
        }
    }
    std::sort(paths.begin(), paths.end());
    std::string shape;
    for (const std::string& path : paths) {
        shape += "[" + path + "]";
    }
    return shape;
}

class ScanTreeTest : public testing::Test {
protected:
    void SetUp() override {
        makeFile(m_dir / "a/x/file.c", "x");
        makeFile(m_dir / "b/file.c", "x");
        makeFile(m_dir / "top.c", "x");
        makeDir(m_dir / "a/empty");
    }

    TempDir m_dir;
    RecordingHost m_host;
    CDirNode m_root{nullptr, ""};
};

TEST_F(ScanTreeTest, BuildsTheDirectoriesInPreOrderWithOneStatusEach) {
    m_root.ScanTree(m_dir.Path(), m_host);
    EXPECT_EQ(TreeShape(m_root), "[][a/][a/empty/][a/x/][b/]");
    std::vector<Progress> expected;
    PreOrder(m_root, m_dir.Path(), expected);
    EXPECT_EQ(m_host.m_statuses, expected);
    EXPECT_EQ(m_host.m_statuses.front(), Scanning(m_dir.Path()));
}

TEST_F(ScanTreeTest, FollowsDirectoryLinksButNotBackToAnAncestor) {
    ASSERT_EQ(::symlink("../b", (m_dir / "a/tob").c_str()), 0);
    ASSERT_EQ(::symlink("..", (m_dir / "a/x/up").c_str()), 0);
    ASSERT_EQ(::symlink(m_dir.Path().c_str(), (m_dir / "b/root").c_str()), 0);
    ASSERT_EQ(::symlink(".", (m_dir / "self").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (m_dir / "dangling").c_str()), 0);
    ASSERT_EQ(::symlink("top.c", (m_dir / "tofile").c_str()), 0);
    m_root.ScanTree(m_dir.Path(), m_host);
    // a/tob leads to b, which is no ancestor of a: entered, and b/root inside it leads
    // back to the root: not entered.
    EXPECT_EQ(TreeShape(m_root), "[][a/][a/empty/][a/tob/][a/x/][b/]");
}

TEST_F(ScanTreeTest, StopBeforeTheScanLeavesTheRootAlone) {
    m_host.m_abort = true;
    m_root.ScanTree(m_dir.Path(), m_host);
    EXPECT_EQ(m_root.m_firstChild, nullptr);
    EXPECT_TRUE(m_host.m_statuses.empty());
}

TEST_F(ScanTreeTest, StopDuringTheScanSearchesNoFurtherDirectory) {
    // Stop pressed while the root's status is shown: the root is still searched, its
    // subdirectories become nodes, none of them is searched.
    m_host.m_onStatus = [this](const Progress&) {
        m_host.m_abort = true;
        return true;
    };
    m_root.ScanTree(m_dir.Path(), m_host);
    EXPECT_EQ(TreeShape(m_root), "[][a/][b/]");
    EXPECT_EQ(m_host.m_statuses.size(), 1u);
}

TEST_F(ScanTreeTest, QuitRequestEndsEveryLaterDirectoryAtItsCheck) {
    m_host.m_onStatus = [](const Progress&) { return false; };
    m_root.ScanTree(m_dir.Path(), m_host);
    EXPECT_EQ(m_root.m_firstChild, nullptr);
    EXPECT_FALSE(m_host.m_abort);

    // Quit from the second directory on: the root's children are nodes, each of them asks
    // once more and gets no as well.
    CDirNode again(nullptr, "");
    m_host.m_statuses.clear();
    m_host.m_onStatus = [this](const Progress&) { return m_host.m_statuses.size() < 2; };
    again.ScanTree(m_dir.Path(), m_host);
    EXPECT_EQ(TreeShape(again), "[][a/][b/]");
    EXPECT_EQ(m_host.m_statuses.size(), 3u);
}

TEST_F(ScanTreeTest, NamesThatAreNotUtf8StayBytes) {
    makeDir(m_dir / "b/\xff\xfe");
    m_root.ScanTree(m_dir.Path(), m_host);
    EXPECT_EQ(TreeShape(m_root), "[][a/][a/empty/][a/x/][b/][b/\xff\xfe/]");
    EXPECT_NE(std::find(m_host.m_statuses.begin(), m_host.m_statuses.end(),
                        Scanning(m_dir.Path() + "/b/\xff\xfe")),
              m_host.m_statuses.end());
}

} // namespace
