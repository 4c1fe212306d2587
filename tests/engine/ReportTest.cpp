#include "engine/Report.h"
#include "tests/engine/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportTest, ListsTheSetsUnderTheirHeadings) {
    RecordingHost host;
    host.m_resultNewRoot = "/n ew";
    host.m_resultOldRoot = "old\\x";
    host.m_newRoot = "/refused"; // a later refused start must not show
    EXPECT_EQ(FormatReport(host), "新ディレクトリ : /n ew\n旧ディレクトリ : old\\x\n"
                                  "\n[変更]\n\n\n[追加]\n\n\n[削除]\n\n");
    host.m_changed = {"/a.c", "/a.c"};
    host.m_added = {"/sub/\xff.c"};
    host.m_deleted = {"/z", "/y"};
    EXPECT_EQ(FormatReport(host), "新ディレクトリ : /n ew\n旧ディレクトリ : old\\x\n"
                                  "\n[変更]\n\n/a.c\n/a.c\n"
                                  "\n[追加]\n\n/sub/\xff.c\n"
                                  "\n[削除]\n\n/z\n/y\n");
}

// Read from a pipe line by line, a name with a line break must stay one entry.
TEST(ReportTest, NamesWithLineBreaksAreQuotedAndTheRestKeptByteForByte) {
    RecordingHost host;
    host.m_resultNewRoot = "/new\nroot";
    host.m_resultOldRoot = "/old";
    host.m_added = {"/x\npasswd", "/\u202Etxt.exe", "/cr\r"};
    EXPECT_EQ(FormatReport(host), "新ディレクトリ : \"/new\\nroot\"\n旧ディレクトリ : /old\n"
                                  "\n[変更]\n\n"
                                  "\n[追加]\n\n\"/x\\npasswd\"\n/\u202Etxt.exe\n\"/cr\\r\"\n"
                                  "\n[削除]\n\n");
}

} // namespace
