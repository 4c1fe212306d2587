/*
 * Checks what becomes of the old file when a copy replaces it: it goes to the home trash or to a
 * trash on the target's own volume, and if neither takes it, a callback decides between replacing
 * and declining. The tests prepare a trash that is blocked, crowded, full or on another file
 * system, run a copy, and compare the outcome, the reason passed to the callback and what lies on
 * disk afterwards. Two tests deal with temporary files left by dead copies, and the last calls
 * MoveToTrash without a copy. Tests that need a mount skip themselves where mounting fails.
 */
#include "platform/MergeCopy.h"
#include "platform/Trash.h"
#include "tests/platform/MergeFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::MergeCopyCalls;
using platform::MergeOutcome;
using platform::MergeStep;
using Naming = platform::TempFile::Naming;

namespace {

namespace fs = std::filesystem;

// Answers the question about a copy without a backup, and remembers its reason.
struct Answer {
    bool replace;
    std::optional<int> reason;

    // The callback keeps a pointer to this Answer, which must therefore stay in place until the
    // copy has returned. A reason still empty afterwards means that nothing was asked, so a trash
    // took the old file.
    MergeCopyCalls Calls() {
        MergeCopyCalls calls;
        calls.replaceWithoutBackup = [this](int error) {
            reason = error;
            return replace;
        };
        return calls;
    }
};

// Where no trash takes the old file: No keeps it, Yes replaces it, and the reason is told.
TEST_F(MergeCopyTest, WhenNoTrashTakesTheOldFileTheUserDecides) {
    // The cases that rest on permission bits run as nobody, since root would write past them; the
    // first fails for root as well, because a plain file cannot be used as a directory.
    const struct {
        const char* what;
        bool asNobody;
        std::function<void()> setup;
        int reason;
    } cases[] = {
        {"a file where the trash goes", false, [&] { makeFile(m_dir / "data/Trash", "a file"); },
         ENOTDIR},
        {"a read-only Trash/files", true,
         [&] {
             // Both directories exist and only files loses its write bits, so the refusal comes
             // from there. Nobody owns them, and mode 0555 denies writing to the owner too.
             makeDir(m_dir / "data/Trash/files");
             makeDir(m_dir / "data/Trash/info");
             GiveToNobody(m_dir / "data");
             ::chmod((m_dir / "data/Trash/files").c_str(), 0555);
         },
         EACCES},
        {"a read-only home", true,
         [&] {
             ::unsetenv("XDG_DATA_HOME");
             // With XDG_DATA_HOME unset, the data directory is by default looked for below HOME,
             // here a directory in which nothing can be created.
             makeDir(m_dir / "home");
             ::chmod((m_dir / "home").c_str(), 0555);
             ::setenv("HOME", (m_dir / "home").c_str(), 1);
         },
         EACCES},
    };
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const auto& c : cases) {
        for (bool replace : {false, true}) {
            fs::remove_all(m_dir / "merge");
            fs::remove_all(m_dir / "data");
            fs::remove_all(m_dir / "home");
            // Set anew in each round because the read-only home case unsets it.
            UseDataHome(m_dir / "data");
            makeFile(m_dir / "merge/src/a.c", "merged text");
            c.setup();
            if (c.asNobody) {
                // The target has to be writable for nobody, or the copy would fail there and not
                // at the trash. The source needs no such change: its mode 0754 lets others read
                // it.
                GiveToNobody(m_dir / "merge");
            }
            // The verdict is reached inside the lambda because it may run in a child, whose answer
            // and result the test cannot see; only the number comes back. A copy that asked with
            // the right reason but ended otherwise than expected gives 2.
            const auto copy = [&] {
                Answer answer{replace, std::nullopt};
                const platform::MergeResult result = Copy("/src/a.c", answer.Calls());
                const bool asked = answer.reason == c.reason;
                const bool outcome =
                    result.outcome == (replace ? MergeOutcome::Copied : MergeOutcome::Declined);
                return asked && outcome ? 0 : !asked ? 1 : 2;
            };
            EXPECT_EQ(c.asNobody ? AsNobody(copy) : copy(), 0)
                << c.what << ", " << replace << " (1: not asked so, 2: another outcome)";
            EXPECT_EQ(readFile(m_dir / "merge/src/a.c"), replace ? "new text" : "merged text");
            // Comparing the whole tree also shows that no temporary file stayed behind, whichever
            // answer was given.
            EXPECT_EQ(Tree(m_dir / "merge"),
                      "/src\n/src/a.c = " + std::string(replace ? "new text" : "merged text") +
                          "\n");
            ::setenv("HOME", home.c_str(), 1);
        }
    }
}

// 82 Japanese characters, 246 bytes: with ".trashinfo" past a name's 255 bytes.
TEST_F(MergeCopyTest, ALongNameGoesToTheTrashUnderAShorterName) {
    std::string name, encoded;
    for (int i = 0; i < 82; ++i) {
        name += "あ";
        encoded += "%E3%81%82";
    }
    // The name now has 250 bytes and is valid by itself; the 10 bytes of ".trashinfo" would bring
    // it to 260, so only the trash has to shorten it.
    name += ".txt";
    makeFile(m_dir / ("new/" + name), "new text");
    // The second round brings the same long name while the first is still in the trash, so
    // shortening must also lead to a name not yet taken.
    for (const char* old : {"first", "second"}) {
        makeFile(m_dir / ("merge/" + name), old);
        Answer answer{false, std::nullopt};
        ASSERT_EQ(Copy("/" + name, answer.Calls()).outcome, MergeOutcome::Copied);
        EXPECT_FALSE(answer.reason);
    }
    int count = 0;
    for (const auto& entry : fs::directory_iterator(m_dir / "data/Trash/info")) {
        const std::string file = entry.path().filename().string();
        EXPECT_LE(file.size(), 255u);
        const std::string info = readFile(entry.path().string());
        // The name is shortened only for storing: the Path entry must still hold the whole
        // original name, percent-encoded, or the file could not be restored under it.
        EXPECT_NE(info.find("/" + encoded + ".txt\nDeletionDate="), std::string::npos) << info;
        // Ten is the length of ".trashinfo"; what remains is the name of the matching entry in the
        // files directory.
        const std::string stored = file.substr(0, file.size() - 10);
        EXPECT_EQ(readFile(m_dir / ("data/Trash/files/" + stored)), count == 0 ? "first" : "second")
            << stored;
        ++count;
    }
    EXPECT_EQ(count, 2);
}

// A name in the trash counts as taken when its info file exists, even with nothing of that name
// under files. The copy has to get past a long run of taken names without asking the user.
TEST_F(MergeCopyTest, ATrashFullOfTheNameStillTakesIt) {
    makeFile(m_dir / "merge/src/a.c", "merged text");
    makeFile(m_dir / "data/Trash/info/a.c.trashinfo", "taken");
    // With a.c itself this takes 1000 names: a.c, then a.c.2 up to a.c.1000.
    for (int n = 2; n <= 1000; ++n) {
        makeFile(m_dir / ("data/Trash/info/a.c." + std::to_string(n) + ".trashinfo"), "taken");
    }
    Answer answer{false, std::nullopt};
    ASSERT_EQ(Copy("/src/a.c", answer.Calls()).outcome, MergeOutcome::Copied);
    EXPECT_FALSE(answer.reason);
    const std::string files = TrashFiles();
    // The part that makes the name free is left open: only the 5 characters before it and the 15
    // from " = " to the line's end are compared.
    EXPECT_EQ(files.substr(0, 5), "/a.c.") << files;
    EXPECT_EQ(files.substr(files.size() - 15), " = merged text\n") << files;
}

// Root could make /.Trash-0 on the system's own file system; the home's file system
// keeps its files in the home trash only.
TEST_F(MergeCopyTest, AFailingHomeTrashNeverLeadsToATrashOnTheRootFileSystem) {
    // The machine may already have such a directory, so the test compares before and after instead
    // of expecting none.
    const bool before = fs::exists("/.Trash-" + std::to_string(::geteuid()));
    makeFile(m_dir / "blocked", "a file where the home trash would go");
    // The data home is itself a plain file, so every path below it fails with ENOTDIR, which is
    // the reason expected further down.
    UseDataHome(m_dir / "blocked");
    makeFile(m_dir / "merge/a.c", "merged text");
    makeFile(m_dir / "new/a.c", "new text");
    Answer answer{false, std::nullopt};
    EXPECT_EQ(Copy("/a.c", answer.Calls()).outcome, MergeOutcome::Declined);
    EXPECT_EQ(answer.reason, ENOTDIR);
    EXPECT_EQ(fs::exists("/.Trash-" + std::to_string(::geteuid())), before);
    EXPECT_EQ(readFile(m_dir / "merge/a.c"), "merged text");
}

// A tmpfs is a file system of its own, so a rename from it to the home trash is impossible; the
// old file is expected in .Trash- plus the user's number at the top of the volume.
TEST_F(MergeCopyTest, AnotherVolumeKeepsTheOldFileInItsOwnTrash) {
    makeDir(m_dir / "merge");
    Mount volume(m_dir / "merge", "tmpfs", "size=1m");
    if (!volume.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    makeFile(m_dir / "merge/src/a.c", "merged text");
    ASSERT_EQ(Copy("/src/a.c").outcome, MergeOutcome::Copied);
    ExpectCopied(m_dir / "merge/src/a.c");
    const std::string trash = m_dir / ("merge/.Trash-" + std::to_string(::geteuid()));
    EXPECT_EQ(readFile(trash + "/files/a.c"), "merged text");
    // In a volume's trash the path is relative to the top of the volume, hence src/a.c and not a
    // full path. The 32 characters are 13 for each of the two lines and 6 of "DeletionDate",
    // stopping before the date, which differs from run to run.
    EXPECT_EQ(readFile(trash + "/info/a.c.trashinfo").substr(0, 32),
              "[Trash Info]\nPath=src/a.c\nDeleti");
    // Mode 0700 keeps other users of the volume from reading what was thrown away.
    EXPECT_EQ(Stat(trash).st_mode & 07777, 0700u);
}

// The volume's trash made for a copy that then failed is not left behind.
TEST_F(MergeCopyTest, AnEmptyVolumeTrashMadeForNothingIsRemoved) {
    makeDir(m_dir / "merge");
    Mount volume(m_dir / "merge", "tmpfs", "size=1m");
    if (!volume.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    makeFile(m_dir / "merge/src/a.c", "merged text");
    MergeCopyCalls calls;
    // An error number returned from a step makes the copy fail there, here at the last moment
    // before the new file would take the old one's place.
    calls.atStep = [](MergeStep step) { return step == MergeStep::BeforeRename ? EIO : 0; };
    EXPECT_EQ(Copy("/src/a.c", calls).outcome, MergeOutcome::Failed);
    // The old text is still in place, and neither a .Trash- directory nor a temporary file is left
    // on the volume.
    EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = merged text\n");
}

// A merge directory on another volume whose trash cannot be had, and a home trash
// without room: asked, not lost.
TEST_F(MergeCopyTest, AnotherVolumeWithAFullHomeTrashAsks) {
    makeDir(m_dir / "merge");
    makeDir(m_dir / "data");
    Mount volume(m_dir / "merge", "tmpfs", "size=1m");
    // Both places are made unusable in different ways: the home trash gets only 64 KiB, and the
    // volume's trash cannot be made because a plain file has its name.
    Mount fullHome(m_dir / "data", "tmpfs", "size=64k");
    if (!volume.Ok() || !fullHome.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    makeFile(m_dir / ("merge/.Trash-" + std::to_string(::geteuid())), "not a directory");
    // 128 KiB fit into the volume's 1 MiB but not into the 64 KiB of the home trash, so the backup
    // runs out of room and the reason is ENOSPC.
    makeFile(m_dir / "merge/a.c", std::string(128 * 1024, 'm'));
    makeFile(m_dir / "new/a.c", "new text");
    Answer answer{false, std::nullopt};
    EXPECT_EQ(Copy("/a.c", answer.Calls()).outcome, MergeOutcome::Declined);
    EXPECT_EQ(answer.reason, ENOSPC);
    EXPECT_EQ(readFile(m_dir / "merge/a.c"), std::string(128 * 1024, 'm'));
    // The part of the backup written before the room ran out must not stay in the trash, where it
    // would look like a whole file.
    EXPECT_EQ(Tree(m_dir / "data/Trash/files"), "");
}

// Stale temporary files of ours anywhere in the target directory go at the next copy
// into it: not another user's, not a live one, not a name of another's making.
TEST_F(MergeCopyTest, StaleTemporaryFilesOfTheDirectoryGoAtTheNextCopy) {
    // The names that count have six characters after the last dot. This one belongs to another
    // target, b.c, and must go although the copy below is of a.c.
    makeFile(m_dir / "merge/src/.b.c.dirsift-tmp.AbCd12", "a dead copy's");
    makeFile(m_dir / "merge/src/.a.c.dirsift-tmp.XyZ789", "a dead copy's");
    makeFile(m_dir / "merge/src/.c.c.dirsift-tmp.other1", "another user's");
    ::lchown((m_dir / "merge/src/.c.c.dirsift-tmp.other1").c_str(), kNobody, kNobody);
    // Seven characters follow the last dot instead of six, so the file is not taken for one of
    // ours and stays.
    makeFile(m_dir / "merge/src/.d.c.dirsift-tmp.long123", "not our naming");
    makeFile(m_dir / "merge/src/.e.c.dirsift-tmp.Live00", "a live copy's");
    // A lock marks a temporary file as in use. flock belongs to the open file, so the copy's own
    // attempt conflicts with this one even within the same process, and the descriptor must stay
    // open until the copy is done.
    const int live = ::open((m_dir / "merge/src/.e.c.dirsift-tmp.Live00").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    ASSERT_EQ(Copy("/src/a.c").outcome, MergeOutcome::Copied);
    ::close(live);
    EXPECT_EQ(Tree(m_dir / "merge/src"),
              "/.c.c.dirsift-tmp.other1 = another user's\n/.d.c.dirsift-tmp.long123 = not our "
              "naming\n/.e.c.dirsift-tmp.Live00 = a live copy's\n/a.c = new text\n");
}

// A copy killed between naming its file and the rename leaves the whole new content;
// the next copy into the directory takes it away.
TEST_F(MergeCopyTest, AKilledCopysNamedFileGoesAtTheNextCopy) {
    makeFile(m_dir / "merge/src/b.c", "merged b");
    makeFile(m_dir / "new/src/b.c", "new b");
    MergeCopyCalls named;
    // A named temporary file outlives a killed process, while an unnamed one would vanish with its
    // last descriptor and leave nothing to clear away.
    named.naming = Naming::NamedOnly;
    ASSERT_TRUE(KillAtStep([](MergeStep step) { return step == MergeStep::BeforeRename; },
                           [this](const MergeCopyCalls& calls) { Copy("/src/b.c", calls); },
                           named));
    const std::string killed = Tree(m_dir / "merge/src");
    EXPECT_NE(killed.find("/.b.c.dirsift-tmp."), std::string::npos) << killed;
    // Copies a.c and not b.c, to show that the leftover is found by directory and not by target.
    // KillAtStep has already waited for the child, so no process uses the file any more.
    ASSERT_EQ(Copy("/src/a.c").outcome, MergeOutcome::Copied);
    EXPECT_EQ(Tree(m_dir / "merge/src"), "/a.c = new text\n/b.c = merged b\n");
}

// A file system image on a loop device, mounted through FUSE as a user's stick would be.
class FuseVolume {
public:
    // Goes from image to loop device to mount and returns at the first step that fails. m_device
    // is set once a device is attached and m_ok once the mount succeeded, so the destructor undoes
    // exactly what was reached, in reverse order.
    FuseVolume(const std::string& image, const std::string& dir, const std::string& format,
               const std::string& mountCommand) {
        const std::string make =
            "truncate -s 16M '" + image + "' && " + format + " '" + image + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) {
            return;
        }
        FILE* loop = ::popen(("losetup -f --show '" + image + "' 2>/dev/null").c_str(), "r");
        char device[64] = "";
        // losetup prints the device it chose; no line at all means that it attached none, and
        // m_device stays empty.
        if (loop == nullptr || std::fgets(device, sizeof device, loop) == nullptr) {
            if (loop) {
                ::pclose(loop);
            }
            return;
        }
        ::pclose(loop);
        m_device = device;
        // Drops the line end, which would break the shell commands built from the name:
        // "/dev/loop0\n" has its last other character at index 9, so it is cut from 10 on.
        m_device.erase(m_device.find_last_not_of('\n') + 1);
        makeDir(dir);
        m_dir = dir;
        m_ok = std::system(
                   (mountCommand + " " + m_device + " '" + dir + "' >/dev/null 2>&1").c_str()) == 0;
    }
    ~FuseVolume() {
        if (m_ok) {
            ::umount2(m_dir.c_str(), MNT_DETACH);
        }
        if (!m_device.empty()) {
            std::system(("losetup -d " + m_device + " 2>/dev/null").c_str());
        }
    }
    bool Ok() const { return m_ok; }

private:
    std::string m_dir;
    std::string m_device;
    bool m_ok = false;
};

// FAT holds no permission bits (fusefat says ENOSYS, as the FAT of some systems does),
// exFAT has no unnamed files and no hard links: cp copies onto both, so must we, with the
// old file in the home trash and no volume trash left behind.
TEST_F(MergeCopyTest, FatAndExfatVolumesTakeTheCopy) {
    const struct {
        const char* format;
        const char* mount;
        bool modeKept;
    } volumes[] = {
        {"mkfs.vfat", "fusefat -o rw+", false},
        {"mkfs.exfat", "mount.exfat-fuse", true},
    };
    int mounted = 0;
    for (const auto& v : volumes) {
        // Empties the trash between volumes, so that the listing below shows the old file of this
        // volume only.
        fs::remove_all(m_dir / "data");
        // Unmounted and detached at the end of each round, which lets both volumes use the same
        // image path and directory.
        FuseVolume volume(m_dir / "image", m_dir / "merge", v.format, v.mount);
        if (!volume.Ok()) {
            continue;
        }
        ++mounted;
        makeFile(m_dir / "merge/a.c", "merged text");
        makeFile(m_dir / "new/a.c", "new text");
        const platform::MergeResult result = Copy("/a.c");
        EXPECT_EQ(result.outcome, MergeOutcome::Copied)
            << v.format << ": " << std::strerror(result.error);
        // Lost permission bits are reported beside the outcome and do not turn it into a failure:
        // on FAT the copy is still Copied.
        EXPECT_EQ(result.attributesKept, v.modeKept) << v.format;
        EXPECT_EQ(readFile(m_dir / "merge/a.c"), "new text") << v.format;
        EXPECT_EQ(Tree(m_dir / "merge"), "/a.c = new text\n") << v.format;
        EXPECT_EQ(TrashFiles(), "/a.c = merged text\n") << v.format;
    }
    // The checks above have run for any volume that did mount; the skip only makes it visible that
    // the test was not complete.
    if (mounted < 2) {
        GTEST_SKIP() << mounted << " of the FAT and exFAT volumes could be mounted here";
    }
}

} // namespace

namespace {

// The merge copy's move of a moved file: the old copy goes to the trash, or stays where
// it is when no trash takes it.
TEST_F(MergeCopyTest, MoveToTrashRemovesTheFileOnlyOnceTheTrashHasIt) {
    makeFile(m_dir / "merge/old.c", "mine");
    // The result is 0 or an error number, and there is no callback: a file that no trash takes is
    // simply left where it is.
    EXPECT_EQ(platform::MoveToTrash(m_dir / "merge/old.c"), 0);
    EXPECT_FALSE(fs::exists(m_dir / "merge/old.c"));
    EXPECT_EQ(readFile(m_dir / "data/Trash/files/old.c"), "mine");

    // The first move made Trash a directory, so it has to go before a plain file can take its name
    // and block the second move.
    fs::remove_all(m_dir / "data");
    makeFile(m_dir / "data/Trash", "a file");
    makeFile(m_dir / "merge/kept.c", "mine");
    EXPECT_EQ(platform::MoveToTrash(m_dir / "merge/kept.c"), ENOTDIR);
    EXPECT_EQ(readFile(m_dir / "merge/kept.c"), "mine");
}

} // namespace
