/*
 * Checks that two root paths are cut to the shortest trailing parts that tell them apart, always
 * at a component boundary.
 */
#include "engine/RootTails.h"

#include <gtest/gtest.h>

TEST(RootTails, TheShortestEndsThatDiffer) {
    struct Case {
        const char* first;
        const char* second;
        const char* firstTail;
        const char* secondTail;
    };
    // For /p/a/x/y and /p/b/x/y the shared y and x do not separate them, so the tails reach back
    // to a and b; identical paths come back whole.
    const Case cases[] = {
        {"/t/src/lib-2.4/merge", "/t/src/lib-2.3/merge", "lib-2.4/merge", "lib-2.3/merge"},
        {"/t/new", "/t/old", "new", "old"},
        {"/a/x/y/z", "/b/x/y/z", "/a/x/y/z", "/b/x/y/z"},
        {"/p/a/x/y", "/p/b/x/y", "a/x/y", "b/x/y"},
        {"/merge", "/x/merge", "/merge", "/x/merge"},
        {"/same/dir", "/same/dir", "/same/dir", "/same/dir"},
        {"/", "/x", "/", "/x"},
    };
    for (const Case& c : cases) {
        const auto [firstTail, secondTail] = engine::DistinctTails(c.first, c.second);
        EXPECT_EQ(firstTail, c.firstTail) << c.first << " " << c.second;
        EXPECT_EQ(secondTail, c.secondTail) << c.first << " " << c.second;
    }
}
