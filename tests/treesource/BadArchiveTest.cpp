#include "engine/SourceComparison.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/TempDir.h"
#include "tests/treesource/ArchiveWriter.h"
#include "treesource/ArchiveSource.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

using namespace engine;

namespace {

using Paths = std::vector<std::string>;

const ArchiveKind kTar{"tar", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE};
const ArchiveKind kTarGz{"tar.gz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP};

// One bad archive on the new side, against a good old one that holds "ok" and "b".
struct BadCase {
    const char* label;
    // Makes the bad archive at path (in dir) and answers whether that worked.
    bool (*make)(const TempDir& dir, const std::string& path);
    Paths unreadable;
    Paths changed;
    int trouble;            // how many trouble lines
    OddType odd;            // the odd entry it must give, with oddPath
    const char* oddPath;
};

// Bytes that do not compress, so that a cut or a changed byte falls inside them.
std::string Big(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245 + 12345;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

const BadCase kCases[] = {
    {"truncated", [](const TempDir& dir, const std::string& path) {
         WriteArchive(path, kTarGz, {{"ok", "1"}, {"b", Big(1 << 20) + "tail"}});
         return std::system(("truncate -s 200000 '" + path + "'").c_str()) == 0;
     }, {"/b"}, {}, 2, OddType::Directory, nullptr},
    {"corrupt zip member", [](const TempDir& dir, const std::string& path) {
         makeFile(dir / "src/ok", "1");
         makeFile(dir / "src/b", Big(100000) + "x");
         if (std::system(("cd '" + dir.Path() + "/src' && zip -q ../bad.zip ok b").c_str()) != 0) {
             return false;
         }
         // A byte in the middle of b's deflated data: its CRC no longer holds.
         return std::system(("printf 'Q' | dd of='" + path +
                             "' bs=1 seek=3000 conv=notrunc status=none").c_str()) == 0;
     }, {"/b"}, {}, 1, OddType::Directory, nullptr},
    {"encrypted zip member", [](const TempDir& dir, const std::string& path) {
         makeFile(dir / "src/ok", "1");
         makeFile(dir / "src/b", "secret");
         return std::system(("cd '" + dir.Path() + "/src' && zip -q ../bad.zip ok && zip -q -P pw ../bad.zip b")
                                .c_str()) == 0;
     }, {"/b"}, {}, 1, OddType::Directory, nullptr},
    {"duplicate names", [](const TempDir&, const std::string& path) {
         WriteArchive(path, kTar, {{"ok", "first"}, {"b", "b"}, {"ok", "1"}, {"ok", "1"}});
         return true;
     }, {}, {}, 0, OddType::DuplicateMember, "/ok"},
    {"name not UTF-8", [](const TempDir&, const std::string& path) {
         WriteArchive(path, kTar, {{"ok", "1"}, {"b", "b"}, {"caf\xe9", "x"}});
         return true;
     }, {}, {}, 0, OddType::Directory, nullptr},
};

TEST(BadArchiveTest, EachIsListedAndTheRunGoesOn) {
    for (const BadCase& bad : kCases) {
        SCOPED_TRACE(bad.label);
        TempDir dir;
        const std::string path = dir / (std::string("bad.") + (std::strstr(bad.label, "zip") ? "zip" : "tar"));
        ASSERT_TRUE(bad.make(dir, path));
        WriteArchive(dir / "old.tar", kTar, {{"ok", "1"}, {"b", "b"}});
        RecordingHost host;
        const RunResult result =
            RunComparison(RunRequest{{path, dir / "old.tar"}, {"*"}}, host);
        EXPECT_EQ(result.outcome, RunOutcome::Completed);
        EXPECT_EQ(result.unreadable, bad.unreadable);
        EXPECT_EQ(result.changed, bad.changed);
        EXPECT_EQ(static_cast<int>(host.m_trouble.size()), bad.trouble) << testing::PrintToString(host.m_trouble);
        if (bad.oddPath != nullptr) {
            EXPECT_EQ(host.m_odd, (std::vector<OddEntry>{{Side::New, bad.oddPath, bad.odd}}));
        }
    }
}

TEST(BadArchiveTest, NonUtf8NameKeepsItsBytes) {
    TempDir dir;
    WriteArchive(dir / "n.tar", kTar, {{"caf\xe9", "x"}});
    WriteArchive(dir / "o.tar", kTar, {{"other", "x"}});
    RecordingHost host;
    const RunResult result = RunComparison(RunRequest{{dir / "n.tar", dir / "o.tar"}, {"*"}}, host);
    EXPECT_EQ(result.added, Paths{"/caf\xe9"});
}

// A member that expands past the limit (a zip bomb) is unreadable, and the members after
// it are still compared.
TEST(BadArchiveTest, MemberPastTheLimitIsUnreadable) {
    TempDir dir;
    WriteArchive(dir / "n.tar.gz", kTarGz, {{"bomb", std::string(1 << 20, 'z')}, {"after", "new"}});
    WriteArchive(dir / "o.tar.gz", kTarGz, {{"bomb", "small"}, {"after", "old"}});
    const treesource::ArchiveSource newTree(dir / "n.tar.gz", {.memberLimit = 4096});
    const treesource::ArchiveSource oldTree(dir / "o.tar.gz", {.memberLimit = 4096});
    RecordingHost host;
    const RunRequest request{{dir / "n.tar.gz", dir / "o.tar.gz"}, {"*"}};
    const RunResult result = CompareSources(request, host, newTree, oldTree);
    EXPECT_EQ(result.unreadable, Paths{"/bomb"});
    EXPECT_EQ(result.changed, Paths{"/after"});
    ASSERT_EQ(host.m_trouble.size(), 1u);
    EXPECT_NE(host.m_trouble[0].find(std::strerror(EFBIG)), std::string::npos);
}

// An archive cut or damaged before its first member is told from a file of no archive
// kind: libarchive's reason for the one, nothing for the other.
TEST(BadArchiveTest, AnArchiveUnreadableFromItsStartSaysWhy) {
    TempDir dir;
    WriteArchive(dir / "good.tar.gz", kTarGz, {{"ok", "1"}, {"b", Big(100000)}});
    const std::string good = readFile(dir / "good.tar.gz");
    std::string damaged = good;
    damaged.replace(12, 30, std::string(30, '\0'));
    makeDir(dir / "folder");
    const struct {
        const char* name;
        std::string bytes;
        const char* reason; // nullptr: no archive, or one that can be read
    } cases[] = {
        {"cut.zip", "PK\x03\x04" "cut short", "Truncated ZIP file header"},
        {"cut.tar.gz", good.substr(0, 20), "truncated gzip input"},
        {"damaged.tar.gz", damaged, "gzip decompression failed"},
        {"good.tar.gz", good, nullptr},
        {"text", "plain text\n", nullptr},
        {"noise", Big(3000), nullptr},
        {"empty", "", nullptr},
    };
    for (const auto& c : cases) {
        makeFile(dir / c.name, c.bytes);
        const std::optional<std::string> reason = treesource::ArchiveTrouble(dir / c.name);
        EXPECT_EQ(reason.value_or("none"), c.reason != nullptr ? c.reason : "none") << c.name;
    }
    EXPECT_FALSE(treesource::ArchiveTrouble(dir / "folder"));
    EXPECT_FALSE(treesource::ArchiveTrouble(dir / "missing"));
}

} // namespace
