#include "engine/CDirNode.h"
#include "engine/RunResult.h"
#include "tests/engine/RecordingHost.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

std::string ChildNames(const CDirNode& node) {
    std::string names;
    for (const CDirNode* child = node.m_firstChild; child != nullptr; child = child->m_next) {
        names += child->m_name + ",";
    }
    return names;
}

TEST(CDirNodeTest, ChildrenKeepTheirOrderAndKnowTheirPath) {
    CDirNode root(nullptr, "");
    EXPECT_EQ(root.GetRelativePath(), "");
    root.AddChild("sub");
    root.AddChild("b");
    root.AddChild("\xff");
    EXPECT_EQ(ChildNames(root), "sub,b,\xff,");
    CDirNode* sub = root.m_firstChild;
    EXPECT_EQ(sub->m_parent, &root);
    sub->AddChild("dir");
    EXPECT_EQ(sub->GetRelativePath(), "sub/");
    EXPECT_EQ(sub->m_firstChild->GetRelativePath(), "sub/dir/");
    EXPECT_EQ(sub->m_next->m_next->GetRelativePath(), "\xff/");
}

// A million siblings and a chain thousands of levels deep: built, walked by both passes
// and deleted without running out of stack. The paths lead nowhere, so no
// directory search finds anything and the tree stays as built.
TEST(CDirNodeTest, HugeTreesNeedNoDeepStack) {
    auto wide = std::make_unique<CDirNode>(nullptr, "");
    for (int i = 0; i < 1000000; ++i) {
        wide->AddChild("d");
    }
    auto deep = std::make_unique<CDirNode>(nullptr, "");
    CDirNode* bottom = deep.get();
    for (int i = 0; i < 5000; ++i) {
        bottom->AddChild("d");
        bottom = bottom->m_firstChild;
    }
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        expected += "d/";
    }
    EXPECT_EQ(bottom->GetRelativePath(), expected);

    RunResult result;
    result.roots = {"/nonexistent-a", "/nonexistent-b"};
    RecordingHost host;
    for (CDirNode* root : {wide.get(), deep.get()}) {
        root->FindNewAndChanged(result, {}, host);
        root->FindDeleted(result, {}, host);
    }
    // The scan goes only as deep as the tree, whatever the number of siblings.
    deep->ScanTree("/nonexistent-dirsift-root", host);
    deep->FindNewAndChanged(result, platform::PatternList::FromLines({"*"}), host);
    EXPECT_TRUE(result.NoEntries());
    wide.reset();
    deep.reset();
}

} // namespace
