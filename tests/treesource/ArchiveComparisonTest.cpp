#include "engine/SourceComparison.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/ProcessCounts.h"
#include "tests/support/TempDir.h"
#include "tests/treesource/ArchiveWriter.h"
#include "treesource/ArchiveSource.h"
#include "treesource/FolderSource.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

using Paths = std::vector<std::string>;

// What a run lists, odd entries included, for comparing two runs.
struct Listing {
    Paths changed, added, deleted, unreadable;
    std::vector<OddEntry> odd;
    bool operator==(const Listing&) const = default;
};

void PrintTo(const Listing& listing, std::ostream* os) {
    for (const auto& [label, paths] : {std::pair{"changed", &listing.changed},
                                       {"added", &listing.added},
                                       {"deleted", &listing.deleted},
                                       {"unreadable", &listing.unreadable}}) {
        *os << label << ":";
        for (const std::string& path : *paths) {
            *os << " " << path;
        }
        *os << "; ";
    }
    *os << listing.odd.size() << " odd";
}

Listing Compare(const std::string& newRoot, const std::string& oldRoot,
                RecordingHost* seen = nullptr) {
    RecordingHost host;
    const RunResult result = RunComparison(RunRequest{{newRoot, oldRoot}, {"*"}}, host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    if (seen != nullptr) {
        seen->m_trouble = host.m_trouble;
    }
    return {result.changed, result.added, result.deleted, result.unreadable, host.m_odd};
}

const ArchiveKind kKinds[] = {
    {"tar", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE},
    {"tar.gz", ARCHIVE_FORMAT_TAR_USTAR, ARCHIVE_FILTER_GZIP},
    {"tar.bz2", ARCHIVE_FORMAT_TAR_GNUTAR, ARCHIVE_FILTER_BZIP2},
    {"tar.xz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_XZ},
    {"tar.zst", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_ZSTD},
    {"tar.lz4", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_LZ4},
    {"zip", ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE},
    {"7z", ARCHIVE_FORMAT_7ZIP, ARCHIVE_FILTER_NONE},
    {"cpio", ARCHIVE_FORMAT_CPIO_SVR4_NOCRC, ARCHIVE_FILTER_NONE},
};

class ArchiveComparisonTest : public testing::Test {
protected:
    // Two releases, each in its own top folder, with a change, an addition, a deletion, a
    // folder one side lacks, a link inside the tree and one leading out of it.
    void SetUp() override {
        makeFile(New("lib/a.js"), "one\n");
        makeFile(Old("lib/a.js"), "uno\n");
        makeFile(New("same.txt"), "same\n");
        makeFile(Old("same.txt"), "same\n");
        makeFile(New("size.txt"), "longer now\n");
        makeFile(Old("size.txt"), "short\n");
        makeFile(New("added.txt"), "new\n");
        makeFile(Old("deleted.txt"), "old\n");
        makeFile(Old("only-old/f"), "f\n");
        makeFile(New("sub/deep/x"), "x\n");
        makeFile(Old("sub/deep/x"), "y\n");
        for (const char* side : {"new/top", "old/top"}) {
            symlink("same.txt", (m_dir / (std::string(side) + "/link")).c_str());
            symlink("../../outside", (m_dir / (std::string(side) + "/sub/away")).c_str());
        }
    }
    std::string New(const std::string& path) { return m_dir / ("new/top/" + path); }
    std::string Old(const std::string& path) { return m_dir / ("old/top/" + path); }
    std::string Archive(const char* side, const ArchiveKind& kind) {
        const std::string path = m_dir / (std::string(side) + "." + kind.label);
        WriteArchive(path, kind, MembersOf(m_dir / (std::string(side) + "/top"), "top"));
        return path;
    }

    TempDir m_dir;
};

// Every kind gives what the folders unpacked give, archive against archive and archive
// against folder, each way round.
TEST_F(ArchiveComparisonTest, EveryKindListsWhatItsFoldersList) {
    makeFile(m_dir / "outside", "not to be read\n");
    const Listing folders = Compare(m_dir / "new/top", m_dir / "old/top");
    ASSERT_EQ(folders.changed, (Paths{"/size.txt", "/lib/a.js", "/sub/deep/x"}));
    for (const ArchiveKind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        const std::string newArchive = Archive("new", kind);
        const std::string oldArchive = Archive("old", kind);
        const Listing archives = Compare(newArchive, oldArchive);
        EXPECT_EQ(archives.changed, folders.changed);
        EXPECT_EQ(archives.added, folders.added);
        EXPECT_EQ(archives.deleted, folders.deleted);
        EXPECT_EQ(archives.unreadable, folders.unreadable);
        const Listing mixed = Compare(newArchive, m_dir / "old/top");
        EXPECT_EQ(mixed.changed, folders.changed);
        EXPECT_EQ(mixed.deleted, folders.deleted);
        const Listing reversed = Compare(m_dir / "new/top", oldArchive);
        EXPECT_EQ(reversed.changed, folders.changed);
        EXPECT_EQ(reversed.added, folders.added);
        EXPECT_TRUE(std::count(archives.odd.begin(), archives.odd.end(),
                               OddEntry{Side::Old, "/only-old", OddType::Directory}) == 1);
        // The link that leads out of the tree dangles in an archive, whatever the disk holds.
        EXPECT_TRUE(std::count(archives.odd.begin(), archives.odd.end(),
                               OddEntry{Side::New, "/sub/away", OddType::DanglingLink}) == 1);
    }
}

// Under the line options the archives list what the folders list: pairs that differ only
// in what the options leave out are not changed, whatever their sizes.
TEST_F(ArchiveComparisonTest, TheLineOptionsDecideAsForTheFolders) {
    makeFile(New("space.c"), "int  a = 1;\n");
    makeFile(Old("space.c"), "int a=1;\n");
    makeFile(New("case.txt"), "Hello\n");
    makeFile(Old("case.txt"), "hello\n");
    makeFile(New("blank.txt"), "a\n\nb\n");
    makeFile(Old("blank.txt"), "a\nb\n");
    const auto changed = [](const std::string& newRoot, const std::string& oldRoot,
                            const linediff::LineOptions& options) {
        RecordingHost host;
        RunRequest request{{newRoot, oldRoot}, {"*"}};
        request.lineOptions = options;
        return RunComparison(request, host).changed;
    };
    linediff::LineOptions all;
    all.ignoreAllSpace = all.ignoreCase = all.ignoreBlankLines = true;
    linediff::LineOptions space;
    space.ignoreAllSpace = true;
    for (const linediff::LineOptions& options : {space, all}) {
        const Paths folders = changed(m_dir / "new/top", m_dir / "old/top", options);
        EXPECT_EQ(std::count(folders.begin(), folders.end(), "/space.c"), 0);
        EXPECT_EQ(std::count(folders.begin(), folders.end(), "/lib/a.js"), 1);
        for (const ArchiveKind& kind : {kKinds[1], kKinds[6]}) {
            SCOPED_TRACE(kind.label);
            const std::string newArchive = Archive("new", kind);
            EXPECT_EQ(changed(newArchive, Archive("old", kind), options), folders);
            EXPECT_EQ(changed(newArchive, m_dir / "old/top", options), folders);
        }
    }
}

// The common tools' own archives line up as libarchive's do.
TEST_F(ArchiveComparisonTest, TarAndZipOfTheTools) {
    const Listing folders = Compare(m_dir / "new/top", m_dir / "old/top");
    const std::string dir = m_dir.Path();
    ASSERT_EQ(std::system(("cd '" + dir + "/new' && tar czf ../new.tgz top && zip -qry ../new.zip top")
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("cd '" + dir + "/old' && tar cjf ../old.tbz top && zip -qry ../old.zip top")
                              .c_str()),
              0);
    for (const auto& [newArchive, oldArchive] :
         {std::pair{"new.tgz", "old.tbz"}, {"new.zip", "old.zip"}, {"new.zip", "old.tbz"}}) {
        const Listing archives = Compare(m_dir / newArchive, m_dir / oldArchive);
        EXPECT_EQ(archives.changed, folders.changed) << newArchive;
        EXPECT_EQ(archives.added, folders.added);
        EXPECT_EQ(archives.deleted, folders.deleted);
    }
}

// ar holds no folders: its members compare as a flat tree (a .deb's members).
TEST(ArArchiveTest, FlatMembersCompare) {
    TempDir dir;
    makeFile(dir / "new/debian-binary", "2.0\n");
    makeFile(dir / "new/control.tar.gz", "abc");
    makeFile(dir / "new/data.tar.xz", "new");
    makeFile(dir / "old/debian-binary", "2.0\n");
    makeFile(dir / "old/data.tar.xz", "old");
    ASSERT_EQ(std::system(("cd '" + dir.Path() + "/new' && ar rc ../new.deb debian-binary " +
                           "control.tar.gz data.tar.xz && cd ../old && ar rc ../old.deb " +
                           "debian-binary data.tar.xz")
                              .c_str()),
              0);
    const Listing listing = Compare(dir / "new.deb", dir / "old.deb");
    EXPECT_EQ(listing.changed, Paths{"/data.tar.xz"});
    EXPECT_EQ(listing.added, Paths{"/control.tar.gz"});
}

// Member facts come from the archive: size, time, mode and a link's target.
TEST(ArchiveSourceTest, FactsAreTheArchives) {
    TempDir dir;
    WriteArchive(dir / "a.tar", kKinds[0],
                 {{"p/", "", "", true}, {"p/bin/run", "#!/bin/sh\n"}, {"p/l", "", "bin/run"}});
    const treesource::ArchiveSource source(dir / "a.tar", {});
    const std::optional<treesource::EntryFacts> run = source.Facts("bin/run");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->size, 10u);
    EXPECT_EQ(run->mtime, 1700000000);
    EXPECT_EQ(run->mode, 0644u);
    const std::optional<treesource::EntryFacts> link = source.Facts("l");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isLink);
    EXPECT_EQ(link->linkTarget, "bin/run");
    EXPECT_EQ(link->type, treesource::EntryType::File);
    int error = 0;
    std::unique_ptr<treesource::ByteStream> stream = source.Open("l", error);
    ASSERT_NE(stream, nullptr);
    char bytes[32] = {};
    EXPECT_EQ(stream->Read(bytes, sizeof bytes), 10);
    EXPECT_STREQ(bytes, "#!/bin/sh\n");
}

// Members streamed by a cursor, which reads forward and goes back to the start for an
// earlier one, give their own bytes, also when the one before was read only in part.
TEST(ArchiveSourceTest, MembersAreStreamedByACursorInAnyOrder) {
    TempDir dir;
    WriteArchive(dir / "a.tar.gz", kKinds[1], {{"a", "first"}, {"b", "second"}, {"c", "third"}});
    const treesource::ArchiveSource source(dir / "a.tar.gz", {.digests = false});
    EXPECT_EQ(source.OrderOf("b"), 1u);
    EXPECT_FALSE(source.OrderOf("missing"));
    treesource::ArchiveCursor cursor = source.Cursor();
    const struct {
        const char* path;
        size_t size; // how much is read of it
        std::string bytes;
    } reads[] = {{"a", 2, "fi"}, {"c", 16, "third"}, {"b", 16, "second"}, {"b", 16, "second"},
                 {"c", 16, "third"}};
    for (const auto& read : reads) {
        int error = 0;
        const std::unique_ptr<treesource::ByteStream> stream =
            source.Stream(read.path, cursor, error);
        ASSERT_NE(stream, nullptr) << read.path;
        std::string got(read.size, '\0');
        got.resize(std::max<ssize_t>(0, stream->Read(got.data(), got.size())));
        EXPECT_EQ(got, read.bytes) << read.path;
    }
    int error = 0;
    EXPECT_EQ(source.Stream("missing", cursor, error), nullptr);
    EXPECT_EQ(error, ENOENT);
}

// Names that would climb out or start at the disk's root are listed as they stand, and
// nothing of the disk is read for them.
TEST(ArchiveSourceTest, NamesAreNeverResolvedAgainstTheDisk) {
    TempDir dir;
    makeFile(dir / "x", "on the disk\n");
    WriteArchive(dir / "new.tar", kKinds[0],
                 {{"../x", "in the archive\n"}, {"/etc/passwd", "root\n"}, {"ok", "1"}});
    WriteArchive(dir / "old.tar", kKinds[0], {{"ok", "1"}});
    const Listing listing = Compare(dir / "new.tar", dir / "old.tar");
    EXPECT_EQ(listing.added, (Paths{"/../x", "/etc/passwd"}));
    EXPECT_EQ(readFile(dir / "x"), "on the disk\n");
}

// A folder of the disk lists and reads through its held folders, links followed.
TEST(FolderSourceTest, ListsInNameOrderAndReads) {
    TempDir dir;
    makeFile(dir / "b", "bytes");
    makeFile(dir / "a/c", "");
    symlink("b", (dir / "l").c_str());
    const treesource::FolderSource source(dir.Path(), false);
    int error = 0;
    const std::vector<treesource::Entry> entries = source.List("", error);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[0].facts.type, treesource::EntryType::Folder);
    EXPECT_TRUE(entries[2].facts.isLink);
    EXPECT_EQ(entries[2].facts.size, 5u);
    EXPECT_EQ(source.DigestOf("l", error)->exact, source.DigestOf("b", error)->exact);
    source.List("missing", error);
    EXPECT_EQ(error, ENOENT);
}

} // namespace

namespace {

// With compareInsideArchives, a changed archive both trees hold gives its members' entries
// below its path; an archive of the same bytes, and one a tree lacks, stay as they are.
TEST(NestedArchiveTest, ChangedArchivesAreComparedMemberByMember) {
    TempDir dir;
    const ArchiveKind zip{"zip", ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE};
    makeDir(dir / "new/dist");
    makeDir(dir / "old/dist");
    WriteArchive(dir / "new/dist/app.zip", zip, {{"app/", "", "", true}, {"app/a.js", "2"}, {"app/n", "n"}});
    WriteArchive(dir / "old/dist/app.zip", zip, {{"app/", "", "", true}, {"app/a.js", "1"}, {"app/o", "o"}});
    WriteArchive(dir / "new/same.zip", zip, {{"s", "s"}});
    WriteArchive(dir / "old/same.zip", zip, {{"s", "s"}});
    WriteArchive(dir / "new/only.zip", zip, {{"s", "s"}});
    RecordingHost host;
    RunRequest request{{dir / "new", dir / "old"}, {"*"}};
    request.compareInsideArchives = true;
    const RunResult result = RunComparison(request, host);
    EXPECT_EQ(result.changed, Paths{"/dist/app.zip/a.js"});
    EXPECT_EQ(result.added, (Paths{"/only.zip", "/dist/app.zip/n"}));
    EXPECT_EQ(result.deleted, Paths{"/dist/app.zip/o"});
    request.compareInsideArchives = false;
    EXPECT_EQ(RunComparison(request, host).changed, Paths{"/dist/app.zip"});
}

// Text is no archive, though libarchive's mtree reader takes many a text for its list of
// files of the disk: a changed script stays a changed file, and no root is made of one.
TEST(NestedArchiveTest, TextIsNoArchive) {
    TempDir dir;
    makeFile(dir / "new/run", "#!/bin/sh\nnew\n");
    makeFile(dir / "old/run", "#!/bin/sh\nold\n");
    EXPECT_FALSE(treesource::IsArchive(dir / "new/run"));
    RecordingHost host;
    RunRequest request{{dir / "new", dir / "old"}, {"*"}};
    request.compareInsideArchives = true;
    const RunResult result = RunComparison(request, host);
    EXPECT_EQ(result.changed, Paths{"/run"});
    EXPECT_TRUE(result.added.empty());
    EXPECT_TRUE(result.deleted.empty());
}

} // namespace

namespace {

// A Stop while the archive roots are read ends their reading at the next member, with
// the archives read at once and one after the other (--jobs 1), and nothing is said of
// the archives.
TEST(ArchiveStopTest, AStopEndsTheReadingOfTheRoots) {
    TempDir dir;
    std::vector<TestMember> members;
    std::string bytes(1 << 20, '\0');
    uint32_t state = 3;
    for (int i = 0; i < 64; ++i) {
        for (char& byte : bytes) {
            state = state * 1103515245 + 12345;
            byte = static_cast<char>(state >> 24);
        }
        members.push_back({"m" + std::to_string(i), bytes});
    }
    const ArchiveKind tar{"tar", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE};
    WriteArchive(dir / "new.tar", tar, members);
    WriteArchive(dir / "old.tar", tar, members);
    for (unsigned jobs : {0u, 1u}) {
        SCOPED_TRACE(jobs);
        RecordingHost host;
        host.m_onServe = [&host] {
            host.m_abort = true;
            return true;
        };
        RunRequest request{{dir / "new.tar", dir / "old.tar"}, {"*"}};
        request.jobs = jobs;
        const long long before = BytesRead();
        const RunResult result = RunComparison(request, host);
        EXPECT_EQ(result.outcome, RunOutcome::Stopped);
        EXPECT_LT(BytesRead() - before, 128ll << 20) << "less than the two archives hold";
        EXPECT_TRUE(host.m_trouble.empty()) << testing::PrintToString(host.m_trouble);
    }
}

} // namespace
