#include "ui/viewer/DiffData.h"
#include "tests/support/TempDir.h"
#include "ui/viewer/DiffDocument.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

using namespace viewer;

namespace {

// Runs check in a child process, which it may change as it likes.
bool InChild(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs check as a user who is not root, since root reads files of any mode.
bool AsOrdinaryUser(const std::function<bool()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    return InChild([&] { return ::setgid(65534) == 0 && ::setuid(65534) == 0 && check(); });
}

} // namespace

TEST(DiffData, AFileTheUserMayNotReadIsNamedWithTheSystemsReason) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    makeFile(dir / "new", "a\n");
    makeFile(dir / "old", "b\n");
    ASSERT_EQ(::chmod((dir / "old").c_str(), 0), 0);
    EXPECT_TRUE(AsOrdinaryUser([&] {
        const DiffDocument document(LoadDiffData(ViewMode::Difference, dir / "new", dir / "old"));
        const QString expected = QStringLiteral("読めないファイルです: %1 (%2)")
                                     .arg(QString::fromStdString(dir / "old"),
                                          QString::fromLocal8Bit(std::strerror(EACCES)));
        return document.RowCount() == 0 && document.Notice() == expected &&
               document.EncodingName(linediff::LineSide::New).isEmpty();
    }));
}

// The horizontal scroll's reach: the widest line's columns, a tab eight, the East Asian
// wide characters two, whichever file and line holds it.
TEST(DiffData, TheWidestLineCountsWideCharactersAndTabs) {
    const std::string kana = "\u3042";     // three bytes, two columns
    const std::string halfKana = "\uFF71"; // three bytes, one column
    const std::string planeTwo = "\U0002000B";
    const std::string tenKana = [&] {
        std::string line;
        for (int i = 0; i < 10; ++i) {
            line += kana;
        }
        return line;
    }();
    struct Case {
        std::vector<std::string> newLines;
        std::vector<std::string> oldLines;
        uint32_t columns;
    };
    const std::vector<Case> cases = {
        {{"abc"}, {"a"}, 3},
        {{"a\tb"}, {""}, 10},
        {{"\t" + kana + "a"}, {"x"}, 11},
        {{tenKana, std::string(25, 'x')}, {""}, 25},
        {{std::string(25, 'x'), tenKana}, {""}, 25},
        {{tenKana}, {std::string(19, 'x')}, 20},
        {{"", halfKana + halfKana + planeTwo}, {"ab"}, 4},
        {{"x"}, {"\t\t" + tenKana}, 36},
    };
    for (const Case& c : cases) {
        const auto data = DiffDataOfLines(ViewMode::Difference, c.newLines, c.oldLines);
        EXPECT_EQ(data->widestColumns, 15 + c.columns) << c.newLines.front();
    }
    // A line of Latin-1 bytes: each byte one column.
    const auto latin = DiffDataOfLines(ViewMode::Difference, {"caf\xE9 cr\xE8me"}, {""});
    EXPECT_EQ(latin->widestColumns, 15 + 10u);
}

// Pairs whose files differ in their encodings alone show every line as common, with the
// notice; a UTF-16 file that ends with a line feed has no empty line after it.
TEST(DiffData, FilesOfOneTextInTwoEncodingsShowCommonLines) {
    using namespace std::string_literals;
    const QString sameText = "文字コード (%1 と %2) だけが異なります。文字はすべて同じです";
    const struct {
        std::string newBytes, oldBytes;
        std::vector<QString> lines;
        QString notice;
    } cases[] = {
        {"\x93\xfa\x96\x7b\n", "日本\n", {"     1     1 | 日本"}, sameText.arg("Shift_JIS", "UTF-8")},
        {"\xff\xfe" "a\0\n\0\xE5\x65\x2C\x67\n\0"s, "a\n日本\n",
         {"     1     1 | a", "     2     2 | 日本"}, sameText.arg("UTF-16LE", "UTF-8")},
        {"\0a\0\r\0\n\x65\xE5\x67\x2C\0\r\0\n"s, "a\r\n日本\r\n",
         {"     1     1 | a", "     2     2 | 日本"}, sameText.arg("UTF-16BE", "UTF-8")},
        // The line of 上 (U+4E0A) is one line, and the last line feed ends the text.
        {"\xff\xfe" "a\0\n\0\x0A\x4E\n\0"s, "\xff\xfe" "a\0\n\0"s,
         {"     1     1 | a", "     2 >>>>> | 上"}, ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        makeFile(dir / "new", c.newBytes);
        makeFile(dir / "old", c.oldBytes);
        const DiffDocument document(LoadDiffData(ViewMode::Difference, dir / "new", dir / "old"));
        std::vector<QString> lines;
        for (int line = 0; line < document.RowCount(); ++line) {
            lines.push_back(document.Text(line));
        }
        EXPECT_EQ(lines, c.lines) << c.lines.back().toStdString();
        EXPECT_EQ(document.Notice(), c.notice);
    }
}

// Under a limit of the address space, a file whose data would leave the window less room
// than its paint needs is refused as too large, before it is read; a small one is shown.
TEST(DiffData, AFileThatWouldLeaveTheWindowNoRoomIsRefusedAsTooLarge) {
    TempDir dir;
    makeFile(dir / "small", "a\n");
    makeFile(dir / "large", std::string(96 << 20, 'x'));
    EXPECT_TRUE(InChild([&] {
        uint64_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const uint64_t mapped = pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
        const rlimit limit{mapped + WindowAddressSpace() + (48 << 20),
                           mapped + WindowAddressSpace() + (48 << 20)};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            return false;
        }
        const DiffDocument small(LoadDiffData(ViewMode::Difference, dir / "small", dir / "small"));
        const DiffDocument large(LoadDiffData(ViewMode::Difference, dir / "large", dir / "small"));
        const QString tooLarge = QStringLiteral("読めないファイルです: %1 (大きすぎてメモリに収まりません)")
                                     .arg(QString::fromStdString(dir / "large"));
        return small.RowCount() == 1 && small.Notice().isEmpty() && large.RowCount() == 0 &&
               large.Notice() == tooLarge;
    }));
}

// A path that leads into an archive shows the member's lines, and a member that is not
// there is unreadable as a missing file is.
TEST(DiffData, MembersOfArchivesAreRead) {
    TempDir dir;
    makeFile(dir / "n/top/lib/a.js", "one\ntwo\n");
    makeFile(dir / "o/top/lib/a.js", "one\n");
    ASSERT_EQ(std::system(("cd '" + dir.Path() + "/n' && tar czf ../n.tgz top && cd ../o && " +
                           "zip -qr ../o.zip top")
                              .c_str()),
              0);
    const DiffDocument document(
        LoadDiffData(ViewMode::Difference, dir / "n.tgz/lib/a.js", dir / "o.zip/lib/a.js"));
    EXPECT_EQ(document.RowCount(), 2u);
    EXPECT_TRUE(LoadDiffData(ViewMode::Difference, dir / "n.tgz/lib/a.js", dir / "n.tgz/lib/b.js")
                    ->unreadablePath == dir / "n.tgz/lib/b.js");
}
