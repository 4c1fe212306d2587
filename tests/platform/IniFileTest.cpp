/*
 * Checks the INI reader and writer by the exact bytes they leave in a file and the values they
 * read back. The tables run a text through GetProfileString or WriteProfileString, one fresh
 * TempDir for each case; the later tests turn to refusals, unreadable files, failed saves and
 * links. IniFile is used directly where several edits share one Save. A rule that runs through the
 * writing tests is that a write which returns false leaves what was there untouched.
 */
#include "platform/IniFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::GetProfileString;
using platform::IniFile;
using platform::WriteProfileString;

namespace {

using namespace std::string_literals;

// One lookup in one file text. The tests pass "(none)" as the default, which tells a key that is
// absent from one whose value is empty.
struct ReadCase {
    const char* name;
    // A std::string with the "s" literal, since the garbage case holds NUL bytes at which a plain
    // C string would end.
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
};

TEST(IniFileTest, ReadsValuesByTheProfileRules) {
    // The first section of a name settles the lookup: in "[a] 0=x [A] 0=y 1=z" the key 1 of "a"
    // gives the default, because the second section counts as the same name and is not searched.
    const ReadCase cases[] = {
        {"plain", "[a]\n0=x\n", "a", "0", "x"},
        {"section and key ignore case", "[Dir-A]\nKey=x\n", "dir-a", "KEY", "x"},
        {"blanks around the value go", "[a]\n0= \t /p q \t\n", "a", "0", "/p q"},
        {"blanks around names go", "  [ a ]  \n  0  =x\n", "a", "0", "x"},
        {"CR LF line ends", "[a]\r\n0= /p\r\n1=y\r\n", "a", "1", "y"},
        {"missing key", "[a]\n1=x\n", "a", "0", "(none)"},
        {"missing section", "[b]\n0=x\n", "a", "0", "(none)"},
        {"key of another section", "[a]\n[b]\n0=x\n", "a", "0", "(none)"},
        {"keys before any section", "0=x\n[a]\n", "a", "0", "(none)"},
        {"first of two equal keys", "[a]\n0=x\n0=y\n", "a", "0", "x"},
        {"first of two equal sections", "[a]\n0=x\n[A]\n0=y\n1=z\n", "a", "1", "(none)"},
        {"truncated last line", "[a]\n0=/long/pa", "a", "0", "/long/pa"},
        {"truncated header", "[a", "a", "0", "(none)"},
        {"empty value", "[a]\n0=\n", "a", "0", ""},
        {"equals sign in the value", "[a]\n0=p=q\n", "a", "0", "p=q"},
        {"garbage around the value", "\xff\xfe\0\x01\n[a]\n\x80garbage\n0=\xe3\x81\x82\0z\n"s, "a",
         "0", "\xe3\x81\x82\0z"s},
        {"empty file", "", "a", "0", "(none)"},
    };
    for (const ReadCase& c : cases) {
        TempDir dir;
        makeFile(dir / "f.ini", c.file);
        EXPECT_EQ(GetProfileString(dir / "f.ini", c.section, c.key, "(none)"), c.expected)
            << c.name;
    }
}

TEST(IniFileTest, MissingOrUnopenableFileReadsAsEmpty) {
    TempDir dir;
    EXPECT_EQ(GetProfileString(dir / "none.ini", "a", "0", "d"), "d");
    // Nothing writes to this FIFO, so a reader that waited for a writer would hang the test here.
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(GetProfileString(dir / "fifo.ini", "a", "0", "d"), "d");
}

// The text of a file before and after one write, compared byte for byte, so that changes to
// neighbouring lines show too.
struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(IniFileTest, WritesInPlaceAtSectionEndOrAsNewSection) {
    // A replaced line is built anew from the key and value passed in: "K = x" becomes "k=z", while
    // the header "[A]" keeps its case. A new key goes before the blank line that closes its
    // section, not after it. The blank in " /p" is written as given.
    const WriteCase cases[] = {
        {"replaces where it stands", "[a]\n0=x\n1=y\n", "a", "0", " /p", "[a]\n0= /p\n1=y\n"},
        {"replaces ignoring case", "[A]\nK = x\n", "a", "k", "z", "[A]\nk=z\n"},
        {"adds at the end of the section", "[a]\n0=x\n\n[b]\n0=y\n", "a", "1", "z",
         "[a]\n0=x\n1=z\n\n[b]\n0=y\n"},
        {"adds the section at the end", "[a]\n0=x\n", "b", "0", "y", "[a]\n0=x\n[b]\n0=y\n"},
        {"empty file", "", "a", "0", " /p", "[a]\n0= /p\n"},
        {"CR LF and a cut-off last line become LF lines", "[a]\r\n0=x\r\n1=/cut", "a", "2", "z",
         "[a]\n0=x\n1=/cut\n2=z\n"},
        {"comments and other keys stay", "; note\n[a]\nx=1\n0=old\ny=2\n", "a", "0", "new",
         "; note\n[a]\nx=1\n0=new\ny=2\n"},
    };
    for (const WriteCase& c : cases) {
        TempDir dir;
        makeFile(dir / "f.ini", c.before);
        EXPECT_TRUE(WriteProfileString(dir / "f.ini", c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(readFile(dir / "f.ini"), c.after) << c.name;
    }
}

TEST(IniFileTest, CreatesTheFileAndReadsBackWithoutBlanks) {
    TempDir dir;
    // The leading blank reaches the file, and the reader strips it, so the value comes back
    // without it.
    ASSERT_TRUE(WriteProfileString(dir / "new.ini", "dirsift-a", "0", " /home/u/proj"));
    EXPECT_EQ(readFile(dir / "new.ini"), "[dirsift-a]\n0= /home/u/proj\n");
    EXPECT_EQ(GetProfileString(dir / "new.ini", "dirsift-a", "0"), "/home/u/proj");
}

TEST(IniFileTest, LongValuesAreNeverCut) {
    TempDir dir;
    std::string value(10000, 'v');
    ASSERT_TRUE(WriteProfileString(dir / "f.ini", "a", "0", value));
    EXPECT_EQ(GetProfileString(dir / "f.ini", "a", "0"), value);
}

struct LineCase {
    const char* section;
    const char* key;
    const char* value;
};

// A line break would split the line and plant keys of its own; a "]" ends a header
// early, an "=" a key, and a key beginning with "[" reads as a header that hides the
// keys after it. None of them would read back as written.
TEST(IniFileTest, WhatALineCannotHoldIsRefused) {
    // The six lines are tried on one file, which is compared once at the end: a single refusal
    // that still wrote something would show there.
    const LineCase refused[] = {
        {"a", "0", "/p\n[b]\n0=/planted"},
        {"a\r", "0", "y"},
        {"a]b", "0", "y"},
        {"a", "k=v", "y"},
        {"a", "=", ""},
        {"a", " [b] ", "y"},
    };
    TempDir dir;
    makeFile(dir / "f.ini", "[a]\n0=x\n");
    for (const LineCase& line : refused) {
        EXPECT_FALSE(WriteProfileString(dir / "f.ini", line.section, line.key, line.value))
            << line.section << " " << line.key;
    }
    EXPECT_EQ(readFile(dir / "f.ini"), "[a]\n0=x\n");
    // The limits are no wider than needed. A header ends at its first "]" and a key at its first
    // "=", so "[[a]" still names "[a", and "k[=]=v" still splits into "k[" and "]=v".
    ASSERT_TRUE(WriteProfileString(dir / "f.ini", "[a", "k[", "]=v"));
    EXPECT_EQ(GetProfileString(dir / "f.ini", "[a", "k["), "]=v");
}

TEST(IniFileTest, TenThousandKeys) {
    TempDir dir;
    std::string file = "[a]\n";
    for (int i = 0; i < 10000; ++i) {
        file += std::to_string(i) + "= /dir" + std::to_string(i) + "\n";
    }
    makeFile(dir / "f.ini", file);
    IniFile ini(dir / "f.ini");
    EXPECT_EQ(ini.GetString("a", "9999"), "/dir9999");
    ASSERT_TRUE(ini.SetString("a", "10000", "last"));
    ASSERT_TRUE(ini.SetString("a", "0", "first"));
    ASSERT_TRUE(ini.Save());
    // A second object is made from the path, so the values checked below come from the saved file
    // and not from the memory of the first.
    IniFile again(dir / "f.ini");
    EXPECT_EQ(again.GetString("a", "0"), "first");
    EXPECT_EQ(again.GetString("a", "5000"), "/dir5000");
    EXPECT_EQ(again.GetString("a", "10000"), "last");
}

TEST(IniFileTest, FailedSaveLeavesNothingBehind) {
    TempDir dir;
    makeFile(dir / "file", "x");
    // A path below a regular file cannot be created, even by root.
    EXPECT_FALSE(WriteProfileString(dir / "file/f.ini", "a", "0", "y"));
    EXPECT_EQ(readFile(dir / "file"), "x");
}

// Runs check as a user who is not root, since root reads files of any mode.
bool AsOrdinaryUser(const std::function<bool()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, as it can no longer be changed once the user is. The chain stops
        // at the first failure, so check never runs with root's rights, and a failed change of
        // user counts as false.
        bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && check();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(IniFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    TempDir dir;
    // The ordinary user may create and rename files here, so a refusal below comes from the file
    // and not from its directory.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0666), 0);
    EXPECT_FALSE(WriteProfileString(dir / "fifo.ini", "a", "0", "y"));
    struct stat fifo;
    ASSERT_EQ(::lstat((dir / "fifo.ini").c_str(), &fifo), 0);
    // A save that renamed a new file over the path would have left a regular file here.
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));

    const std::string history = "[a]\n0=kept\n[b]\n0=kept too\n";
    makeFile(dir / "locked.ini", history);
    ASSERT_EQ(::chown((dir / "locked.ini").c_str(), 65534, 65534), 0);
    // Write permission without read permission: the file could be overwritten, but its other keys
    // could not be carried over, so a write would lose them.
    ASSERT_EQ(::chmod((dir / "locked.ini").c_str(), 0200), 0);
    EXPECT_TRUE(
        AsOrdinaryUser([&] { return !WriteProfileString(dir / "locked.ini", "a", "0", "y"); }));
    EXPECT_EQ(readFile(dir / "locked.ini"), history);
}

TEST(IniFileTest, SaveThroughALinkKeepsTheLink) {
    TempDir dir;
    makeFile(dir / "store/real.ini", "[a]\n0=old\n");
    ASSERT_EQ(::symlink("store/real.ini", (dir / "f.ini").c_str()), 0);
    ASSERT_TRUE(WriteProfileString(dir / "f.ini", "a", "0", "new"));
    struct stat link;
    // lstat looks at the link itself, where stat would report the file behind it and hide that the
    // link had been replaced.
    ASSERT_EQ(::lstat((dir / "f.ini").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(readFile(dir / "store/real.ini"), "[a]\n0=new\n");
}

} // namespace
