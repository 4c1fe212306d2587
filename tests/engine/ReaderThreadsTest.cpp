#include "tests/engine/RecordingHost.h"
#include "tests/support/ProcessCounts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

using namespace engine;

namespace {

using Paths = std::vector<std::string>;
// Far more than the readers take between two checks, far less than the long files.
constexpr long long kWellInto = 64LL << 20;
constexpr long long kBeyondACheck = 1LL << 30;

// What a run gave, in order: the four sets, the progress reports and the trouble noted.
struct RunRecord {
    Paths changed, added, deleted, unreadable;
    std::vector<Progress> statuses;
    Paths trouble;
    bool operator==(const RunRecord&) const = default;
};

RunRecord RunWith(unsigned jobs, const TempDir& dir, const Paths& patterns) {
    RecordingHost host;
    RunResult result = RunComparison({{dir / "new", dir / "old"}, patterns, jobs}, host);
    return {result.changed,    result.added,    result.deleted,
            result.unreadable, host.m_statuses, host.m_trouble};
}

void Link(const std::string& target, const std::string& path) {
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

void MakeSocket(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// A regular file that opens for writing only, whoever asks.
constexpr const char* kWriteOnly = "/sys/bus/cpu/uevent";

// Trees of more files than the readers may run ahead, of every kind a pass meets: equal,
// grown, changed at the same size (also past the first block), added, deleted, a FIFO, a
// socket, links to files and dangling ones, links back to the root, and files whose
// reads fail.
void MakeMixedTrees(const TempDir& dir) {
    const std::string newRoot = dir / "new";
    const std::string oldRoot = dir / "old";
    makeFile(dir / "outside", "outside");
    const std::string large(150000, 'l');
    for (int d = 0; d < 24; ++d) {
        const std::string sub = "/d" + std::to_string(d) + (d % 3 == 0 ? "/inner" : "");
        makeDir(newRoot + sub);
        makeDir(oldRoot + sub);
        for (int f = 0; f < 40; ++f) {
            const std::string name = sub + "/f" + std::to_string(f) + (f % 2 != 0 ? ".c" : ".txt");
            const std::string bytes = "bytes of " + name;
            std::string changedLast = bytes;
            changedLast.back() = '#';
            std::string largeChanged = large;
            largeChanged[large.size() - 5] = '#';
            switch (f % 9) {
            case 0:
                makeFile(newRoot + name, bytes);
                makeFile(oldRoot + name, bytes);
                break;
            case 1:
                makeFile(newRoot + name, bytes);
                makeFile(oldRoot + name, bytes + "+");
                break;
            case 2:
                makeFile(newRoot + name, bytes);
                makeFile(oldRoot + name, changedLast);
                break;
            case 3:
                makeFile(newRoot + name, bytes);
                break;
            case 4:
                makeFile(oldRoot + name, bytes);
                break;
            case 5:
                ASSERT_EQ(::mkfifo((newRoot + name).c_str(), 0600), 0);
                makeFile(oldRoot + name, bytes);
                break;
            case 6:
                Link(dir / "outside", newRoot + name);
                makeFile(oldRoot + name, d % 2 == 0 ? "outside" : "other");
                break;
            case 7:
                makeFile(newRoot + name, bytes);
                Link("nowhere", oldRoot + name);
                break;
            case 8:
                makeFile(newRoot + name, large);
                makeFile(oldRoot + name, d % 2 == 0 ? large : largeChanged);
                break;
            }
        }
        Link(newRoot, newRoot + sub + "/up");
        Link(oldRoot, oldRoot + sub + "/up");
    }
    MakeSocket(newRoot + "/socket");
    makeFile(oldRoot + "/socket", "s");
    Link("/proc/self/mem", newRoot + "/mem");
    Link("/proc/self/mem", oldRoot + "/mem");
    // Files that cannot be opened, also by root: a write-only file of sysfs, on either side.
    Link(kWriteOnly, newRoot + "/d5/unreadable.c");
    makeFile(oldRoot + "/d5/unreadable.c", "u");
    makeFile(newRoot + "/d6/unreadable.c", "u");
    Link(kWriteOnly, oldRoot + "/d6/unreadable.c");
    // Unreadable unless the tests run as root.
    ::chmod((newRoot + "/d1/f0.txt").c_str(), 0);
    ::chmod((oldRoot + "/d2/f9.c").c_str(), 0);
    makeFile(oldRoot + "/d4/locked/f.c", "locked");
    makeFile(newRoot + "/d4/locked/f.c", "locked");
    ::chmod((oldRoot + "/d4/locked").c_str(), 0);
}

TEST(ReaderThreadsTest, GiveTheSetsStatusTextsAndTroubleOfOneThread) {
    TempDir dir;
    MakeMixedTrees(dir);
    const Paths patterns = {"*", "*.c"};
    const RunRecord alone = RunWith(1, dir, patterns);
    ASSERT_GT(alone.changed.size(), 100u);
    ASSERT_GT(alone.added.size(), 100u);
    ASSERT_GT(alone.deleted.size(), 100u);
    // Files whose reads fail, or that cannot be opened on either side, are unreadable and
    // trouble; FIFOs, sockets and links are not.
    EXPECT_EQ(std::count(alone.unreadable.begin(), alone.unreadable.end(), "/mem"), 1);
    for (const char* path : {"/d5/unreadable.c", "/d6/unreadable.c"}) {
        EXPECT_EQ(std::count(alone.unreadable.begin(), alone.unreadable.end(), path), 2) << path;
        EXPECT_EQ(std::count(alone.deleted.begin(), alone.deleted.end(), path), 0) << path;
        EXPECT_EQ(std::count(alone.added.begin(), alone.added.end(), path), 0) << path;
    }
    // Trouble is noted at each meeting: the .c files are met once per pattern.
    for (const auto& [line, times] : {std::pair{dir / "old/mem: Input/output error", 1},
                                      {dir / "new/mem: Input/output error", 1},
                                      {dir / "new/d5/unreadable.c: Permission denied", 2},
                                      {dir / "old/d6/unreadable.c: Permission denied", 2}}) {
        EXPECT_EQ(std::count(alone.trouble.begin(), alone.trouble.end(), line), times) << line;
    }
    EXPECT_EQ(alone.trouble.size(), ::geteuid() == 0 ? 6u : 12u);
    for (unsigned jobs : {2u, 8u}) {
        EXPECT_TRUE(RunWith(jobs, dir, patterns) == alone) << jobs << " readers";
    }
}

// Equal files far too long to read through in the test's time: a stop, or the quit
// request, has to end the compares in the middle of each file.
TEST(ReaderThreadsTest, StopEndsLongComparesPromptlyAndLeavesNothingOpenOrRunning) {
    TempDir dir;
    makeDir(dir / "new");
    makeDir(dir / "old");
    for (const char* name : {"/a", "/b", "/c", "/d"}) {
        makeSparseFile(dir / ("new" + std::string(name)), 256LL << 30);
        makeSparseFile(dir / ("old" + std::string(name)), 256LL << 30);
    }
    // A first thread starts the helper threads that some runtimes keep (the thread
    // sanitizer's), so that they are there before the count.
    std::thread([] {}).join();
    for (const auto& [jobs, quit] : {std::pair{1u, false}, {4u, false}, {1u, true}, {4u, true}}) {
        const size_t descriptors = CountEntries("/proc/self/fd");
        const size_t threads = CountEntries("/proc/self/task");
        RecordingHost host;
        // How far the reads had got: where Pass 2 began, and where the stop was asked.
        long long reading = -1;
        long long stopped = -1;
        host.m_onServe = [&, quit = quit] {
            const bool inPass2 =
                !host.m_statuses.empty() && host.m_statuses.back().pass == RunPass::NewAndChanged;
            if (inPass2 && reading < 0) {
                reading = BytesRead();
            }
            // Well into the files, between two of their reads.
            if (inPass2 && stopped < 0 && BytesRead() > reading + kWellInto) {
                host.m_abort = !quit;
                stopped = BytesRead();
            }
            return !quit || stopped < 0;
        };
        const RunResult result = RunComparison({{dir / "new", dir / "old"}, {"*"}, jobs}, host);
        EXPECT_EQ(result.outcome, quit ? RunOutcome::Interrupted : RunOutcome::Stopped);
        ASSERT_GE(stopped, 0) << jobs;
        // Ended at each reader's next check, not at the end of the files.
        EXPECT_LT(BytesRead() - stopped, kBeyondACheck) << jobs << " readers, quit " << quit;
        EXPECT_TRUE(result.NoEntries());
        EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors) << jobs;
        EXPECT_EQ(SettledThreads(threads), threads) << jobs;
    }
}

// Folders without files write no status text; each is still a check, so a stop is seen
// at the next folder.
TEST(ReaderThreadsTest, AStopIsSeenAtTheNextFolderOfATreeWithoutFiles) {
    TempDir dir;
    for (int i = 0; i < 200; ++i) {
        makeDir(dir / ("new/d" + std::to_string(i % 20) + "/e" + std::to_string(i)));
        makeDir(dir / ("old/d" + std::to_string(i % 20) + "/e" + std::to_string(i)));
    }
    for (unsigned jobs : {1u, 4u}) {
        RecordingHost host;
        host.m_onServe = [&host] {
            host.m_abort = host.m_served == 10;
            return true;
        };
        EXPECT_EQ(RunComparison({{dir / "new", dir / "old"}, {"*"}, jobs}, host).outcome,
                  RunOutcome::Stopped);
        EXPECT_EQ(host.m_served, 10u) << jobs << " readers";
    }
}

} // namespace
