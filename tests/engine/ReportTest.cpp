#include "engine/Report.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ReportTest, ListsTheSetsUnderTheirHeadings) {
    RunResult result;
    result.roots = {"/n ew", "old\\x"};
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

// Read from a pipe line by line, a name with a line break must stay one entry; shown on a
// terminal (cat Result.txt), one with an escape or a bidirectional control must not act.
TEST(ReportTest, NamesWithControlsAreQuotedAndTheRestKeptByteForByte) {
    RunResult result;
    result.roots = {"/new\nroot", "/old"};
    result.added = {"/x\npasswd", "/\u202Etxt.exe", "/cr\r", "/\x1b[2Jclear", "/ü b.txt"};
    EXPECT_EQ(FormatReport(result), "新ディレクトリ : \"/new\\nroot\"\n旧ディレクトリ : /old\n"
                                    "\n[変更]\n\n"
                                    "\n[追加]\n\n\"/x\\npasswd\"\n\"/\\342\\200\\256txt.exe\"\n"
                                    "\"/cr\\r\"\n\"/\\033[2Jclear\"\n/ü b.txt\n"
                                    "\n[削除]\n\n");
}

// A run that looked for moved files lists them after the changed ones, and only then.
TEST(ReportTest, MovedFilesStandAfterTheChangedOnesWhenSought) {
    RunResult result;
    result.roots = {"/n", "/o"};
    result.changed = {"/c"};
    result.moved = {{"/src/a.c", "/lib/a.c", 100}, {"/x\ny", "/z\xff", 87}};
    const std::string head = "新ディレクトリ : /n\n旧ディレクトリ : /o\n\n[変更]\n\n/c\n";
    const std::string rest = "\n[追加]\n\n\n[削除]\n\n";
    EXPECT_EQ(FormatReport(result), head + rest);
    result.movesSought = true;
    EXPECT_EQ(FormatReport(result), head +
                                        "\n[移動]\n\n/src/a.c → /lib/a.c\n"
                                        "\"/x\\ny\" → /z\xff (87%)\n" +
                                        rest);
}

} // namespace
