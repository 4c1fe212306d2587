/*
 * Checks that moved, changed, added and deleted files come out alike whether a tree is a folder or
 * an archive, and that archives held in archives can be entered as well. RunMoves reduces a run to
 * a MoveListing, so that runs over different kinds of roots can be compared whole. Nested archives
 * are made from the inside out: the inner one is written to disk, then its bytes are packed as a
 * member of the outer one. The last tests build archives that are too deep, too large once
 * expanded, or cut short, and look at what is still listed.
 */
#include "engine/ArchiveMember.h"
#include "engine/SourceComparison.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/TempDir.h"
#include "tests/treesource/ArchiveWriter.h"
#include "treesource/ArchiveSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;

namespace {

using Paths = std::vector<std::string>;

const ArchiveKind kTarGz{"tar.gz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP};
const ArchiveKind kTarXz{"tar.xz", ARCHIVE_FORMAT_TAR_USTAR, ARCHIVE_FILTER_XZ};
const ArchiveKind kZip{"zip", ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE};
const ArchiveKind kTar{"tar", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE};

std::string Numbered(int count, int editEvery = 0) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text +=
            (editEvery != 0 && i % editEvery == 0 ? "edited " : "line ") + std::to_string(i) + "\n";
    }
    return text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string BytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a run with moved files sought lists.
struct MoveListing {
    std::vector<MovedFile> moved;
    Paths changed, added, deleted;
    // The vectors are compared element by element, so two listings with the same paths in another
    // order are not equal.
    bool operator==(const MoveListing&) const = default;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoveListing. Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const MoveListing& listing, std::ostream* os) {
    *os << testing::PrintToString(listing.moved) << " changed "
        << testing::PrintToString(listing.changed) << " added "
        << testing::PrintToString(listing.added) << " deleted "
        << testing::PrintToString(listing.deleted);
}

// The host comes from the caller, who can then look at the progress and the odd entries that the
// run left in it.
MoveListing RunMoves(const std::string& newRoot, const std::string& oldRoot, bool insideArchives,
                     RecordingHost& host) {
    RunRequest request{{newRoot, oldRoot}, {"*"}};
    request.findMoves = true;
    request.compareInsideArchives = insideArchives;
    const RunResult result = RunComparison(request, host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    return {result.moved, result.changed, result.added, result.deleted};
}

MoveListing RunMoves(const std::string& newRoot, const std::string& oldRoot,
                     bool insideArchives = false) {
    RecordingHost host;
    return RunMoves(newRoot, oldRoot, insideArchives, host);
}

// Moved files are found among the members of archives as among the files of the folders
// they hold: an exact move, an edited one, a copy (the same name wins, the other copy is
// added), with the archive on either side or both.
TEST(ArchiveMovesTest, TheSamePairsAsTheFoldersUnpacked) {
    TempDir dir;
    makeFile(dir / "old/top/src/util/strings.c", Numbered(40));
    makeFile(dir / "new/top/lib/strings.c", Numbered(40));
    makeFile(dir / "old/top/doc/guide.txt", Numbered(30));
    makeFile(dir / "new/top/docs/guide.md", Numbered(30, 10));
    makeFile(dir / "old/top/a/copy.txt", "copied\n");
    makeFile(dir / "new/top/b/copy.txt", "copied\n");
    makeFile(dir / "new/top/c/other.txt", "copied\n");
    makeFile(dir / "old/top/same", "same\n");
    makeFile(dir / "new/top/same", "same\n");
    // The folder run is the yardstick for the archives, so it is pinned to exact values first;
    // otherwise archives and folders could agree on a wrong listing. The score of 90 for the guide
    // comes from its 27 unchanged lines out of 30.
    const MoveListing folders = RunMoves(dir / "new/top", dir / "old/top");
    ASSERT_EQ(folders.moved,
              (std::vector<MovedFile>{{"/a/copy.txt", "/b/copy.txt", 100},
                                      {"/doc/guide.txt", "/docs/guide.md", 90},
                                      {"/src/util/strings.c", "/lib/strings.c", 100}}));
    ASSERT_EQ(folders.added, Paths{"/c/other.txt"});
    for (const ArchiveKind& kind : {kTarGz, kZip, kTarXz}) {
        SCOPED_TRACE(kind.label);
        // The archives are written beside the new and old folders, not inside them, so MembersOf
        // does not pack them into one another.
        const std::string newArchive = dir / (std::string("new.") + kind.label);
        const std::string oldArchive = dir / (std::string("old.") + kind.label);
        WriteArchive(newArchive, kind, MembersOf(dir / "new/top", "top"));
        WriteArchive(oldArchive, kind, MembersOf(dir / "old/top", "top"));
        EXPECT_EQ(RunMoves(newArchive, oldArchive), folders);
        EXPECT_EQ(RunMoves(dir / "new/top", oldArchive), folders);
        EXPECT_EQ(RunMoves(newArchive, dir / "old/top"), folders);
    }
}

// An archive within each of two archives (a release holding dist/app.tar.gz), for the
// kinds of the outer and the inner archive.
class NestedArchivesTest : public testing::Test {
protected:
    // For each side this leaves tree/release.<outer>, which holds r and dist/app.<inner>, which in
    // turn holds the files of app. The two versions of a.js are both 4 bytes long, so their size
    // does not tell them apart, while moved.js goes from lib to lib2 unchanged. The inner archive
    // must be written before the outer one, since MembersOf reads the release folder from disk as
    // it is at that moment.
    void Make(const ArchiveKind& outer, const ArchiveKind& inner) {
        makeFile(m_dir / "new/app/lib/a.js", "one\n");
        makeFile(m_dir / "old/app/lib/a.js", "uno\n");
        makeFile(m_dir / "new/app/lib2/moved.js", Numbered(30));
        makeFile(m_dir / "old/app/lib/moved.js", Numbered(30));
        for (const char* side : {"new", "old"}) {
            const std::string root = m_dir / side;
            makeFile(root + "/release/r", "r\n");
            makeDir(root + "/release/dist");
            WriteArchive(root + "/release/dist/app." + inner.label, inner,
                         MembersOf(root + "/app", "app"));
            makeDir(root + "/tree");
            WriteArchive(root + "/tree/release." + outer.label, outer,
                         MembersOf(root + "/release", "release"));
        }
        m_inner = std::string("app.") + inner.label;
        m_outer = std::string("release.") + outer.label;
    }

    TempDir m_dir;
    std::string m_inner;
    std::string m_outer;
};

// With compareInsideArchives the inner archive's members are listed below its path and
// its moved files found, in a folder run and with the archives as roots; without, the
// archives are compared by their bytes.
TEST_F(NestedArchivesTest, MembersOfArchivesWithinArchivesAreCompared) {
    for (const ArchiveKind& outer : {kTarGz, kZip}) {
        for (const ArchiveKind& inner : {kTarGz, kZip}) {
            SCOPED_TRACE(std::string(outer.label) + " holding " + inner.label);
            // Archives of the kinds tried before would otherwise stay: an old release.tar.gz would
            // be listed beside release.zip, and an old inner archive would be packed into the new
            // outer one. The temporary folder itself goes too, and Make has to create it again.
            std::filesystem::remove_all(m_dir.Path());
            Make(outer, inner);
            const std::string at = "/dist/" + m_inner;
            RecordingHost host;
            const MoveListing folders =
                RunMoves(m_dir / "new/tree", m_dir / "old/tree", true, host);
            // For a tar.gz holding a zip this is "/release.tar.gz/dist/app.zip". The top folders
            // "release" and "app" do not show in the path, as each archive's single top folder is
            // taken off.
            const std::string in = "/" + m_outer + at;
            EXPECT_EQ(folders.changed, Paths{in + "/lib/a.js"});
            EXPECT_EQ(folders.moved,
                      (std::vector<MovedFile>{{in + "/lib/moved.js", in + "/lib2/moved.js", 100}}));
            EXPECT_TRUE(std::any_of(host.m_statuses.begin(), host.m_statuses.end(),
                                    [&](const Progress& p) { return p.path == in + "/lib/a.js"; }))
                << "the progress names a member by its path in the run";
            // On the new side moved.js lies in lib2, a folder the old side lacks, so the folder
            // itself is noted as odd although its one file is listed as moved.
            EXPECT_EQ(host.m_odd,
                      (std::vector<OddEntry>{{Side::New, in + "/lib2", OddType::Directory}}));
            // With the outer archives as the roots, their own name drops out and paths start at
            // "/dist".
            const MoveListing roots =
                RunMoves(m_dir / ("new/tree/" + m_outer), m_dir / ("old/tree/" + m_outer), true);
            EXPECT_EQ(roots.changed, Paths{at + "/lib/a.js"});
            EXPECT_EQ(roots.moved,
                      (std::vector<MovedFile>{{at + "/lib/moved.js", at + "/lib2/moved.js", 100}}));
            // Without the option the outer archive is a single changed file in a folder run. As a
            // root it is still opened, and then the inner archive is the single changed file.
            EXPECT_EQ(RunMoves(m_dir / "new/tree", m_dir / "old/tree").changed,
                      Paths{"/" + m_outer});
            EXPECT_EQ(
                RunMoves(m_dir / ("new/tree/" + m_outer), m_dir / ("old/tree/" + m_outer)).changed,
                Paths{at});

            // The viewer, the properties and the merge copy read the member so.
            const std::optional<ArchivePath> member =
                SplitArchivePath(m_dir / ("new/tree" + in + "/lib/a.js"));
            ASSERT_TRUE(member);
            std::string bytes;
            EXPECT_EQ(ReadArchiveMember(*member, bytes), 0);
            EXPECT_EQ(bytes, "one\n");
            const std::optional<treesource::EntryFacts> facts = ArchiveMemberFacts(*member);
            ASSERT_TRUE(facts);
            EXPECT_EQ(facts->size, 4u);
            // No member has the name with an "x" added, so there are no facts for it.
            EXPECT_FALSE(ArchiveMemberFacts({member->archive, member->member + "x"}));
        }
    }
}

// Archives within archives are entered only so deep; the deepest are compared by bytes.
TEST(NestedArchiveDepthTest, DeeperArchivesAreComparedByTheirBytes) {
    TempDir dir;
    for (const char* side : {"new", "old"}) {
        const std::string folder = dir / side;
        makeDir(folder);
        // The innermost file holds the name of its side, "new" or "old", so the archives differ at
        // every level around it.
        WriteArchive(folder + "/in.tar", kTar, {{"f", side}});
        for (size_t level = 1; level <= kMostArchiveDepth; ++level) {
            // The bytes must be read before the next call, which writes over the same path. After
            // the loop kMostArchiveDepth + 1 archives lie within each other, with the outermost on
            // disk.
            const std::string bytes = BytesOf(folder + "/in.tar");
            WriteArchive(folder + "/in.tar", kTar, {{"in.tar", bytes}});
        }
    }
    RunRequest request{{dir / "new", dir / "old"}, {"*"}};
    request.compareInsideArchives = true;
    RecordingHost host;
    std::string deepest;
    // One part of the path for each archive: a limit of 2 would give "/in.tar/in.tar/in.tar",
    // where two archives are entered and the third is compared by its bytes. Had that one been
    // entered as well, the path would end in "/f".
    for (size_t level = 0; level <= kMostArchiveDepth; ++level) {
        deepest += "/in.tar";
    }
    EXPECT_EQ(RunComparison(request, host).changed, Paths{deepest});
}

// A member of an archive within an archive is read as a stream out of it, with the limit
// on what a member may expand to, and which members are archives is told as they are read.
TEST(NestedArchiveSourceTest, InnerMembersPastTheLimitAreUnreadable) {
    TempDir dir;
    // Expanded, "bomb" has 1048576 bytes against the limit of 4096, though gzip packs a run of one
    // letter into very little. "after" is written behind it on purpose.
    WriteArchive(dir / "in.tar.gz", kTarGz, {{"bomb", std::string(1 << 20, 'z')}, {"after", "a"}});
    WriteArchive(dir / "out.tar.gz", kTarGz,
                 {{"in.tar.gz", BytesOf(dir / "in.tar.gz")}, {"text", "t\n"}});
    const treesource::ArchiveSource outer(dir / "out.tar.gz",
                                          {.memberLimit = 4096, .findArchives = true});
    EXPECT_TRUE(outer.IsArchiveMember("in.tar.gz"));
    EXPECT_FALSE(outer.IsArchiveMember("text"));
    const treesource::ArchiveSource inner(outer, "in.tar.gz", {.memberLimit = 4096});
    EXPECT_EQ(inner.Trouble("bomb"), EFBIG);
    int error = 0;
    // The member behind the oversized one must still be readable, so the limit costs only the
    // member that breaks it.
    ASSERT_TRUE(inner.DigestOf("after", error));
    EXPECT_EQ(inner.DigestOf("after", error)->size, 1u);
}

// An inner archive cut short lists what it holds before the cut, says so, and the run
// goes on.
TEST(NestedArchiveSourceTest, AnInnerArchiveCutShortIsNoted) {
    TempDir dir;
    // The bytes are filled with noise that gzip cannot shrink, so "big" takes up nearly the whole
    // archive and a cut at half its length falls inside it, behind the complete member "a".
    std::string big(300000, '\0');
    uint32_t state = 7;
    for (char& byte : big) {
        state = state * 1103515245 + 12345;
        byte = static_cast<char>(state >> 24);
    }
    WriteArchive(dir / "in.tar.gz", kTarGz, {{"a", "new"}, {"big", big}});
    const std::string whole = BytesOf(dir / "in.tar.gz");
    makeDir(dir / "new");
    makeDir(dir / "old");
    WriteArchive(dir / "new/r.tar", kTar,
                 {{"in.tar.gz", whole.substr(0, whole.size() / 2)}, {"z", "1"}});
    // The same file is used again for the old side, which works because the new side's bytes are
    // already packed. "big" is equal on both sides, so only the cut can make it stand out.
    WriteArchive(dir / "in.tar.gz", kTarGz, {{"a", "old"}, {"big", big}});
    WriteArchive(dir / "old/r.tar", kTar, {{"in.tar.gz", BytesOf(dir / "in.tar.gz")}, {"z", "2"}});
    RunRequest request{{dir / "new", dir / "old"}, {"*"}};
    request.compareInsideArchives = true;
    RecordingHost host;
    const RunResult result = RunComparison(request, host);
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    // The outer archive's own member "z" is expected ahead of what the inner archive holds.
    EXPECT_EQ(result.changed, (Paths{"/r.tar/z", "/r.tar/in.tar.gz/a"}));
    // The member that the cut runs through is unreadable, rather than changed or deleted.
    EXPECT_EQ(result.unreadable, Paths{"/r.tar/in.tar.gz/big"});
    EXPECT_FALSE(host.m_trouble.empty());
}

} // namespace
