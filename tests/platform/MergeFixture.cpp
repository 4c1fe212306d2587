/*
 * Gives the merge copy tests their ground: a small set of trees, a text picture of a directory
 * that one assertion can compare, mounts that undo themselves, and child processes that are killed
 * midway or run without root's rights. The fixture's constructor points XDG_DATA_HOME into the
 * temporary directory before a test body runs, and the destructor puts the former value back, so
 * that a test fills a trash of its own. The children answer through a pipe or an exit code,
 * because after fork they share no variables with the test.
 */
#include "tests/platform/MergeFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string Tree(const std::string& dir) {
    // A directory that does not exist sets error at once and ends the loop, so it gives the same
    // empty string as an empty directory.
    std::vector<std::string> lines;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Only dir itself is cut off and the slash stays: below /t/merge, the path
        // /t/merge/src/a.c becomes /src/a.c.
        std::string line = it->path().string().substr(dir.size());
        // Links are tested first because is_regular_file follows them: a link to a file would
        // otherwise show that file's bytes and pass for a copy of it.
        if (it->is_symlink()) {
            line += " -> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            line += " = " + readFile(it->path().string());
        }
        lines.push_back(line);
    }
    // The iterator promises no order, so without sorting the expected strings could not be fixed.
    std::sort(lines.begin(), lines.end());
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\n";
    }
    return joined;
}

struct stat Stat(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

void SetTimes(const std::string& path, time_t mtime) {
    // The access time is left alone. The odd nanoseconds are what ExpectCopied looks for, so a
    // copy that keeps whole seconds only is noticed.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {mtime, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

Mount::Mount(const std::string& dir, const char* type, const char* options) : m_dir(dir) {
    m_ok = ::mount(type, dir.c_str(), type, 0, options) == 0;
}

Mount::Mount(const std::string& source, const std::string& dir, bool readOnly) : m_dir(dir) {
    m_ok = ::mount(source.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0;
    // The kernel ignores MS_RDONLY while it makes a bind mount, so read-only takes a second call.
    // If that fails the mount is undone here, since the destructor skips a mount whose m_ok is
    // false.
    if (m_ok && readOnly &&
        ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        ::umount2(dir.c_str(), MNT_DETACH);
        m_ok = false;
    }
}

Mount::~Mount() {
    if (m_ok) {
        ::umount2(m_dir.c_str(), MNT_DETACH);
    }
}

bool KillAtStep(const std::function<bool(platform::MergeStep)>& stopsAt,
                const std::function<void(const platform::MergeCopyCalls& calls)>& work,
                platform::MergeCopyCalls calls) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Replaces an atStep the caller may have set; the other members of calls reach work as
        // they were given.
        calls.atStep = [&](platform::MergeStep step) {
            if (stopsAt(step)) {
                (void)!::write(ready[1], "y", 1);
                for (;;) {
                    ::pause();
                }
            }
            return 0;
        };
        work(calls);
        ::_exit(1);
    }
    ::close(ready[1]);
    char answer = 0;
    // One byte means the step was reached. If work ends first, the child's exit closes the last
    // write end, the parent having closed its own, and read returns 0 instead of blocking.
    const bool reached = child > 0 && ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    // After a failed fork child is -1, and kill(-1) would signal every process this one may
    // signal.
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return reached;
}

int AsNobody(const std::function<int()>& work) {
    if (::geteuid() != 0) {
        return work();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // The user goes last: once it is dropped, the process may no longer change its groups. The
        // codes 126 (rights not dropped) and 127 (no normal exit) lie outside what work may
        // return.
        const bool dropped = ::setgroups(0, nullptr) == 0 &&
                             ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                             ::setresuid(kNobody, kNobody, kNobody) == 0;
        ::_exit(dropped ? work() : 126);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return 127;
    }
    return WEXITSTATUS(status);
}

void GiveToNobody(const std::string& dir) {
    ::lchown(dir.c_str(), kNobody, kNobody);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        ::lchown(entry.path().c_str(), kNobody, kNobody);
    }
}

// The directory is opened to other users because work run by AsNobody has to reach the files below
// it.
MergeCopyTest::MergeCopyTest() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
        m_oldDataHome = old;
    }
    ::chmod(m_dir.Path().c_str(), 0755);
    UseDataHome(m_dir / "data");
    makeFile(m_dir / "new/src/a.c", "new text");
    ::chmod((m_dir / "new/src/a.c").c_str(), 0754);
    // Comes after the writing, which would set the time anew.
    SetTimes(m_dir / "new/src/a.c", 1078617903);
}

MergeCopyTest::~MergeCopyTest() {
    if (m_oldDataHome.empty()) {
        ::unsetenv("XDG_DATA_HOME");
    } else {
        ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
    }
}

platform::MergeResult MergeCopyTest::Copy(const std::string& relPath,
                                          const platform::MergeCopyCalls& calls,
                                          bool createLevels) const {
    return platform::CopyToMerge(m_dir / ("new" + relPath), m_dir / "merge", relPath, createLevels,
                                 calls);
}

std::string MergeCopyTest::TrashFiles() const {
    return Tree(m_dir / "data/Trash/files");
}

void MergeCopyTest::ExpectCopied(const std::string& target) {
    EXPECT_EQ(readFile(target), "new text");
    struct stat st = Stat(target);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0754u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1078617903);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
}
