#include "engine/Report.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportTest, ListsTheSetsUnderTheirHeadings) {
    RunResult result;
    result.newRoot = "/n ew";
    result.oldRoot = "old\\x";
    EXPECT_EQ(FormatReport(result), "新ディレクトリ : /n ew\n旧ディレクトリ : old\\x\n"
                                    "\n[変更]\n\n\n[追加]\n\n\n[削除]\n\n");
    result.changed = {"/a.c", "/a.c"};
    result.added = {"/sub/\xff.c"};
    result.deleted = {"/z", "/y"};
    EXPECT_EQ(FormatReport(result), "新ディレクトリ : /n ew\n旧ディレクトリ : old\\x\n"
                                    "\n[変更]\n\n/a.c\n/a.c\n"
                                    "\n[追加]\n\n/sub/\xff.c\n"
                                    "\n[削除]\n\n/z\n/y\n");
}

} // namespace
