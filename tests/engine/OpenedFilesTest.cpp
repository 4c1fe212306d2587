// Which files a comparison opens and which folders it reads, counted at the calls
// themselves: this test program's own open, openat and opendir stand in front of the C
// library's (the engine's calls bind to them), note each name, and pass the call on.
#include "tests/engine/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <mutex>
#include <set>
#include <string>

using namespace engine;

namespace {

std::mutex g_openedMutex;
std::multiset<std::string> g_opened; // the last names of the plain files asked for
std::multiset<std::string> g_read; // the folders whose entries were read
bool g_counting = false;

void NoteOpened(const char* path, int flags) {
    if ((flags & O_DIRECTORY) != 0 || (flags & O_PATH) != 0) {
        return; // a directory held for its names, not a file read
    }
    const std::lock_guard<std::mutex> lock(g_openedMutex);
    if (g_counting) {
        const std::string whole(path);
        g_opened.insert(whole.substr(whole.rfind('/') + 1));
    }
}

mode_t ModeOf(int flags, va_list modes) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(modes, int)) : 0;
}

} // namespace

extern "C" int openat(int directory, const char* path, int flags, ...) {
    va_list modes;
    va_start(modes, flags);
    const mode_t mode = ModeOf(flags, modes);
    va_end(modes);
    NoteOpened(path, flags);
    return static_cast<int>(::syscall(SYS_openat, directory, path, flags, mode));
}

extern "C" DIR* opendir(const char* path) {
    static auto* const real = reinterpret_cast<DIR* (*)(const char*)>(dlsym(RTLD_NEXT, "opendir"));
    {
        const std::lock_guard<std::mutex> lock(g_openedMutex);
        if (g_counting) {
            std::string folder(path);
            while (folder.size() > 1 && folder.back() == '/') {
                folder.pop_back();
            }
            g_read.insert(folder);
        }
    }
    return real(path);
}

extern "C" int open(const char* path, int flags, ...) {
    va_list modes;
    va_start(modes, flags);
    const mode_t mode = ModeOf(flags, modes);
    va_end(modes);
    NoteOpened(path, flags);
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

namespace {

using Paths = std::vector<std::string>;

struct OpenCase {
    const char* name;
    unsigned jobs;
    int samePairs; // pairs of equal sizes beside the files never to open, which do open
};

class OpenedFilesTest : public testing::TestWithParam<OpenCase> {
protected:
    RunResult Run() {
        const RunRequest request{{m_dir / "new", m_dir / "old"}, {"*"}, GetParam().jobs};
        {
            const std::lock_guard<std::mutex> lock(g_openedMutex);
            g_opened.clear();
            g_read.clear();
            g_counting = true;
        }
        RunResult result = RunComparison(request, m_host);
        const std::lock_guard<std::mutex> lock(g_openedMutex);
        g_counting = false;
        return result;
    }

    TempDir m_dir;
    RecordingHost m_host;
};

// One-sided files and pairs of different sizes are settled unopened; pairs of equal
// sizes are read, each file once; each folder's entries are read once, by its scan.
TEST_P(OpenedFilesTest, OneSidedFilesAndPairsOfOtherSizesAreNeverOpened) {
    makeFile(m_dir / "new/added.c", "a");
    makeFile(m_dir / "new/onlynew/deep.c", "n");
    makeFile(m_dir / "old/deleted.c", "d");
    makeFile(m_dir / "old/onlyold/deep.c", "o");
    makeFile(m_dir / "new/sub/grown.c", "longer");
    makeFile(m_dir / "old/sub/grown.c", "short");
    makeFile(m_dir / "new/flipped.c", "abc");
    makeFile(m_dir / "old/flipped.c", "abd");
    for (int i = 0; i < GetParam().samePairs; ++i) {
        const std::string name = "/many/same" + std::to_string(i) + ".c";
        makeFile(m_dir / ("new" + name), "same");
        makeFile(m_dir / ("old" + name), "same");
    }
    const RunResult result = Run();

    EXPECT_EQ(result.added, Paths({"/added.c", "/onlynew/deep.c"}));
    EXPECT_EQ(result.deleted, Paths({"/deleted.c", "/onlyold/deep.c"}));
    Paths changed = result.changed;
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, Paths({"/flipped.c", "/sub/grown.c"}));
    for (const char* never : {"added.c", "deleted.c", "deep.c", "grown.c"}) {
        EXPECT_EQ(g_opened.count(never), 0u) << never;
    }
    EXPECT_EQ(g_opened.count("flipped.c"), 2u);
    EXPECT_EQ(g_opened.size(), 2u + 2u * static_cast<size_t>(GetParam().samePairs));
    std::set<std::string> folders;
    for (const char* folder : {"new", "new/onlynew", "new/sub", "old", "old/onlyold", "old/sub"}) {
        folders.insert(m_dir / folder);
    }
    if (GetParam().samePairs > 0) {
        folders.insert(m_dir / "new/many");
        folders.insert(m_dir / "old/many");
    }
    EXPECT_EQ(std::set<std::string>(g_read.begin(), g_read.end()), folders);
    for (const std::string& folder : folders) {
        EXPECT_EQ(g_read.count(folder), 1u) << folder;
    }
}

// 300 pairs are reading enough to start the readers.
INSTANTIATE_TEST_SUITE_P(Runs, OpenedFilesTest,
                         testing::Values(OpenCase{"OnTheRunsThread", 1, 0},
                                         OpenCase{"ByReaderThreads", 4, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
