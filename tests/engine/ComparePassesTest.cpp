#include "platform/FileFind.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

using namespace engine;

namespace {

using Paths = std::vector<std::string>;

class ComparePassesTest : public testing::Test {
protected:
    void Run(Paths patterns = {"*"}) {
        const RunRequest request{{m_dir / "new", m_dir / "old"}, std::move(patterns)};
        makeDir(request.Root(Side::New));
        makeDir(request.Root(Side::Old));
        m_result = RunComparison(request, m_host);
    }
    void Both(const std::string& path, const std::string& newBytes, const std::string& oldBytes) {
        makeFile(m_dir / ("new" + path), newBytes);
        makeFile(m_dir / ("old" + path), oldBytes);
    }
    // Empty files in the new tree.
    void NewFiles(std::initializer_list<const char*> paths) {
        for (const char* path : paths) {
            makeFile(New(path), "");
        }
    }
    std::string New(const std::string& path) { return m_dir / ("new" + path); }
    std::string Old(const std::string& path) { return m_dir / ("old" + path); }

    TempDir m_dir;
    RecordingHost m_host;
    RunResult m_result;
};

TEST_F(ComparePassesTest, SortsFilesIntoChangedAddedAndDeleted) {
    Both("/same.c", "same", "same");
    Both("/empty.c", "", "");
    Both("/changed.c", "new", "old");
    Both("/grown.c", "", "x");
    makeFile(New("/added.c"), "a");
    makeFile(Old("/deleted.c"), "d");
    makeFile(New("/onlynew/f.c"), "x");
    makeFile(Old("/onlyold/g.c"), "x");
    Both("/sub/same.c", "s", "s");
    Both("/sub/\xff\xfe.c", "1", "2");
    Run();
    EXPECT_EQ(m_result.added, Paths({"/added.c", "/onlynew/f.c"}));
    Paths changed = m_result.changed;
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, Paths({"/changed.c", "/grown.c", "/sub/\xff\xfe.c"}));
    EXPECT_EQ(m_result.deleted, Paths({"/deleted.c", "/onlyold/g.c"}));
}

TEST_F(ComparePassesTest, WalksEachDirectoryBeforeItsSubdirectoriesPatternByPattern) {
    NewFiles({"/a.c", "/a.h", "/sub/b.c", "/sub/deep/c.c", "/sub/deep/c.h"});
    Run({"*.h", "*.c"});
    EXPECT_EQ(m_result.added,
              Paths({"/a.h", "/a.c", "/sub/b.c", "/sub/deep/c.h", "/sub/deep/c.c"}));
}

TEST_F(ComparePassesTest, AFileMatchedTwiceIsListedTwice) {
    Both("/a.c", "1", "2");
    makeFile(New("/b.c"), "");
    makeFile(Old("/z.c"), "");
    Run({"*", "a.c", "*.c"});
    EXPECT_EQ(m_result.changed, Paths({"/a.c", "/a.c", "/a.c"}));
    std::sort(m_result.added.begin(), m_result.added.end());
    EXPECT_EQ(m_result.added, Paths({"/b.c", "/b.c"}));
    EXPECT_EQ(m_result.deleted, Paths({"/z.c", "/z.c"}));
}

TEST_F(ComparePassesTest, OnlyMatchingFilesCountAndDirectoriesNever) {
    makeFile(New("/src.c/inner.txt"), "");
    makeFile(New("/notes.txt"), "");
    makeFile(Old("/old.txt"), "");
    Run({"*.c"});
    EXPECT_TRUE(m_result.added.empty());
    EXPECT_TRUE(m_result.deleted.empty());

    Run({});
    EXPECT_TRUE(m_result.added.empty() && m_result.changed.empty() && m_result.deleted.empty());
}

// "!" lines of the pattern list leave out files by name, and with a trailing "/" whole
// directories at any depth, which are not even scanned; a list without them is as before.
TEST_F(ComparePassesTest, ExclusionsLeaveOutFilesAndWholeDirectories) {
    Both("/a.c", "1", "2");
    Both("/a.o", "1", "2");
    Both("/!bang", "1", "2");
    Both("/build", "1", "2"); // a file named like an excluded directory
    Both("/node_modules/x.c", "1", "2");
    Both("/src/node_modules/deep/y.c", "1", "2");
    Both("/src/z.o", "1", "2");
    makeFile(New("/src/build/new.c"), "n");
    makeFile(Old("/src/build/old.c"), "o");
    makeFile(New("/src/keep/n.c"), "n");
    const struct {
        const char* name;
        Paths patterns;
        Paths changed, added, deleted;
    } cases[] = {
        {"no exclusion",
         {"*"},
         {"/!bang", "/a.c", "/a.o", "/build", "/node_modules/x.c", "/src/z.o",
          "/src/node_modules/deep/y.c"},
         {"/src/build/new.c", "/src/keep/n.c"},
         {"/src/build/old.c"}},
        {"files",
         {"*", "!*.o", "!!*"},
         {"/a.c", "/build", "/node_modules/x.c", "/src/node_modules/deep/y.c"},
         {"/src/build/new.c", "/src/keep/n.c"},
         {"/src/build/old.c"}},
        {"directories at any depth",
         {"*", "!node_modules/", "!build/"},
         {"/!bang", "/a.c", "/a.o", "/build", "/src/z.o"},
         {"/src/keep/n.c"},
         {}},
        {"exclusions alone compare every other file",
         {"!*.c"},
         {"/!bang", "/a.o", "/build", "/src/z.o"},
         {},
         {}},
        {"the escape names a file beginning with \"!\"", {"\\!bang"}, {"/!bang"}, {}, {}},
    };
    for (const auto& c : cases) {
        m_host.m_statuses.clear();
        Run(c.patterns);
        Paths changed = m_result.changed;
        std::sort(changed.begin(), changed.end());
        Paths expected = c.changed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(changed, expected) << c.name;
        EXPECT_EQ(m_result.added, c.added) << c.name;
        EXPECT_EQ(m_result.deleted, c.deleted) << c.name;
    }
    // An excluded directory is not scanned at all.
    m_host.m_statuses.clear();
    Run({"*", "!node_modules/"});
    for (const Progress& progress : m_host.m_statuses) {
        EXPECT_EQ(progress.path.find("node_modules"), std::string::npos) << progress.path;
    }
}

// The four groups of a run made as the ordinary user nobody, who cannot read files of
// mode 000 (root reads them all): "changed|added|deleted|unreadable", each a list of
// paths joined by " ".
std::string GroupsAsNobody(const RunRequest& request) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string groups = "not nobody";
        if (::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            RecordingHost host;
            const RunResult result = RunComparison(request, host);
            groups.clear();
            for (ResultKind kind : kResultKinds) {
                for (const std::string& path : result.Paths(kind)) {
                    groups += path + " ";
                }
                groups += "|";
            }
        }
        const bool written =
            ::write(channel[1], groups.data(), groups.size()) == ssize_t(groups.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string groups;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        groups.append(buffer, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return groups;
}

// A file that is there but cannot be read is neither added, changed nor deleted,
// whichever side it is on, and so is a file in a directory that cannot be entered; such a
// directory is unreadable itself, first, named with a trailing "/".
TEST_F(ComparePassesTest, FilesThatCannotBeReadAreUnreadable) {
    ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0);
    Both("/changed", "1", "2");
    Both("/sub/new-locked", "n", "o");
    Both("/old-locked", "n", "o");
    Both("/both-locked", "n", "n");
    Both("/new-dir-locked/f", "n", "n");
    Both("/old-dir-locked/g", "n", "n");
    makeFile(New("/only-new-locked"), "n");
    makeFile(Old("/only-old-locked"), "o");
    makeFile(New("/added"), "a");
    makeFile(Old("/deleted"), "d");
    for (const std::string& path :
         {New("/sub/new-locked"), Old("/old-locked"), New("/both-locked"), Old("/both-locked"),
          New("/new-dir-locked"), Old("/old-dir-locked"), New("/only-new-locked"),
          Old("/only-old-locked")}) {
        ASSERT_EQ(::chmod(path.c_str(), 0), 0) << path;
    }
    const std::string groups = GroupsAsNobody({{New(""), Old("")}, {"*"}, 1}) +
                               GroupsAsNobody({{New(""), Old("")}, {"*"}, 4});
    const std::string once = "/changed |/added |/deleted |/new-dir-locked/ /old-dir-locked/ "
                             "/both-locked /old-locked "
                             "/only-new-locked /old-dir-locked/g /sub/new-locked "
                             "/only-old-locked /new-dir-locked/f |";
    EXPECT_EQ(groups, once + once) << "one reader, then four";
}

// With line ends ignored, text files that differ only in them are the same; the others
// are compared as before.
TEST_F(ComparePassesTest, IgnoredLineEndsMakeTextFilesOfOtherLineEndsTheSame) {
    Both("/crlf.txt", "a\r\nb\r\n", "a\nb\n");
    Both("/other.txt", "a\r\nb\r\n", "a\nc\n");
    Both("/binary", std::string("\0\r\n", 3), std::string("\0\n", 2));
    for (unsigned jobs : {1u, 4u}) {
        RunRequest request{{New(""), Old("")}, {"*"}, jobs};
        request.ignoreLineEnds = true;
        m_result = RunComparison(request, m_host);
        std::sort(m_result.changed.begin(), m_result.changed.end());
        EXPECT_EQ(m_result.changed, Paths({"/binary", "/other.txt"})) << jobs;
        request.ignoreLineEnds = false;
        m_result = RunComparison(request, m_host);
        EXPECT_EQ(m_result.changed.size(), 3u) << jobs;
    }
}

// A stop while a pair is read again as lines ends the run, the pair listed nowhere.
TEST_F(ComparePassesTest, StopWhileAPairIsReadAsLinesEndsTheRun) {
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    Both("/long.txt", text + "end\n", text + "end \n");
    size_t served = 0;
    m_host.m_onServe = [&] {
        // The blocks of the byte comparison pass; the read as lines is stopped.
        if (++served == 60) {
            m_host.m_abort = true;
        }
        return true;
    };
    RunRequest request{{New(""), Old("")}, {"*"}, 1};
    request.lineOptions.ignoreSpaceChange = true;
    m_result = RunComparison(request, m_host);
    EXPECT_EQ(m_result.outcome, RunOutcome::Stopped);
    EXPECT_TRUE(m_result.changed.empty());
    m_host.m_onServe = nullptr;
    m_host.m_abort = false;
    EXPECT_EQ(RunComparison(request, m_host).outcome, RunOutcome::Completed);
}

TEST_F(ComparePassesTest, AFileThatBecameADirectory) {
    makeFile(New("/x/f.c"), "");
    makeFile(Old("/x"), "was a file");
    Run();
    EXPECT_EQ(m_result.added, Paths({"/x/f.c"}));
    EXPECT_EQ(m_result.deleted, Paths({"/x"}));
    EXPECT_TRUE(m_result.changed.empty());
}

// Files that cannot be opened (FIFOs, dangling links) count as missing: skipped in the
// tree being walked, missing as the counterpart.
TEST_F(ComparePassesTest, FilesThatCannotBeOpenedCountAsMissing) {
    makeFile(New("/fifo-in-old"), "x");
    makeFile(Old("/fifo-in-new"), "x");
    makeFile(New("/dangling-in-old"), "x");
    makeFile(Old("/dangling-in-new"), "x");
    makeDir(New(""));
    makeDir(Old(""));
    ASSERT_EQ(::mkfifo(Old("/fifo-in-old").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(New("/fifo-in-new").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("nowhere", Old("/dangling-in-old").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", New("/dangling-in-new").c_str()), 0);
    ASSERT_EQ(::mkfifo(New("/fifo-both").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(Old("/fifo-both").c_str(), 0600), 0);
    Run();
    std::sort(m_result.added.begin(), m_result.added.end());
    std::sort(m_result.deleted.begin(), m_result.deleted.end());
    EXPECT_EQ(m_result.added, Paths({"/dangling-in-old", "/fifo-in-old"}));
    EXPECT_EQ(m_result.deleted, Paths({"/dangling-in-new", "/fifo-in-new"}));
    EXPECT_TRUE(m_result.changed.empty());
}

TEST_F(ComparePassesTest, LinksToFilesAreComparedByWhatTheyLeadTo) {
    makeFile(m_dir / "target", "t");
    makeDir(New(""));
    makeDir(Old(""));
    ASSERT_EQ(::symlink((m_dir / "target").c_str(), New("/link").c_str()), 0);
    makeFile(Old("/link"), "t");
    // Read errors on both sides: unreadable, never equal contents.
    ASSERT_EQ(::symlink("/proc/self/mem", New("/mem").c_str()), 0);
    ASSERT_EQ(::symlink("/proc/self/mem", Old("/mem").c_str()), 0);
    Run();
    EXPECT_EQ(m_result.unreadable, Paths({"/mem"}));
    EXPECT_TRUE(m_result.changed.empty() && m_result.added.empty() && m_result.deleted.empty());
}

// Files of /proc and /sys show the size 0 or 4096 whatever they hold: against a copy
// they are compared by their bytes, never by their size.
TEST_F(ComparePassesTest, FilesOfSpecialFileSystemsAreComparedByTheirBytes) {
    const struct {
        const char* name;
        const char* source;
        bool linkInNew;
        std::string copySuffix;
    } cases[] = {
        {"/proc-copy", "/proc/sys/kernel/ostype", true, ""},
        {"/proc-copy-old", "/proc/sys/kernel/ostype", false, ""},
        {"/proc-longer", "/proc/sys/kernel/ostype", true, "x"},
        {"/sys-copy", "/sys/devices/system/cpu/online", true, ""},
        {"/sys-copy-old", "/sys/devices/system/cpu/online", false, ""},
        {"/sys-longer", "/sys/devices/system/cpu/online", false, "x"},
    };
    makeDir(New(""));
    makeDir(Old(""));
    Paths expected;
    for (const auto& c : cases) {
        std::string bytes = readFile(c.source);
        ASSERT_FALSE(bytes.empty()) << c.source;
        makeFile(c.linkInNew ? Old(c.name) : New(c.name), bytes + c.copySuffix);
        ASSERT_EQ(::symlink(c.source, (c.linkInNew ? New(c.name) : Old(c.name)).c_str()), 0);
        if (!c.copySuffix.empty()) {
            expected.push_back(c.name);
        }
    }
    Run();
    std::sort(m_result.changed.begin(), m_result.changed.end());
    EXPECT_EQ(m_result.changed, expected);
    EXPECT_TRUE(m_result.added.empty() && m_result.deleted.empty());
}

// Builds below root the directories of a path of about length bytes (made one level at
// a time, as no whole path may be that long) and writes the files into the last one.
// Returns the relative path of that directory; the long files are removed on leaving.
class DeepDirectory {
public:
    DeepDirectory(const std::string& root, size_t length) {
        m_fd = ::open(root.c_str(), O_DIRECTORY | O_RDONLY);
        for (size_t used = root.size(); used + 2 < length;) {
            std::string name(std::min<size_t>(250, length - used - 1), 'd');
            ::mkdirat(m_fd, name.c_str(), 0700);
            int next = ::openat(m_fd, name.c_str(), O_DIRECTORY | O_RDONLY);
            ::close(m_fd);
            m_fd = next;
            m_relative += "/" + name;
            used += name.size() + 1;
        }
    }
    ~DeepDirectory() {
        for (const std::string& name : m_files) {
            ::unlinkat(m_fd, name.c_str(), 0);
        }
        ::close(m_fd);
    }
    void Write(const std::string& name, const std::string& bytes) {
        int fd = ::openat(m_fd, name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
        m_files.push_back(name);
    }
    const std::string& Relative() const { return m_relative; }

private:
    int m_fd;
    std::string m_relative;
    std::vector<std::string> m_files;
};

// A file whose whole path is too long to open counts as not present, the same in every
// directory, however the directory is reached.
TEST_F(ComparePassesTest, AFileWhosePathIsTooLongIsNotPresent) {
    const std::string longName(250, 'f');
    makeDir(New(""));
    makeDir(Old(""));
    DeepDirectory newDeep(New(""), PATH_MAX - 200);
    DeepDirectory oldDeep(Old(""), PATH_MAX - 200);
    ASSERT_EQ(newDeep.Relative(), oldDeep.Relative());
    ASSERT_GE(New(newDeep.Relative() + "/" + longName).size(), size_t(PATH_MAX));
    newDeep.Write("short", "1");
    oldDeep.Write("short", "2");
    newDeep.Write(longName, "1");
    oldDeep.Write(longName, "2");
    Run();
    EXPECT_TRUE(m_result.changed == Paths({newDeep.Relative() + "/short"}));
    EXPECT_TRUE(m_result.added.empty() && m_result.deleted.empty());
}

// The first of the two names in the order the directory search yields them.
std::string FirstFound(const std::string& directory, const std::string& one,
                       const std::string& other) {
    platform::FileFind find;
    for (bool more = find.FindFile(directory + "/*"); more;) {
        more = find.FindNextFile();
        if (find.GetFileName() == one || find.GetFileName() == other) {
            return find.GetFileName();
        }
    }
    return "";
}

// A check that says no ends the visit of its directory: its other files, its
// subdirectories and its later siblings are skipped, while the later siblings of the
// directories above it are still visited.
TEST_F(ComparePassesTest, AnEndedVisitSkipsItsSubtreeAndLaterSiblingsOnly) {
    NewFiles({"/a/c/f", "/a/c/f2", "/a/c/e/deep", "/a/d/h", "/b/g"});
    m_host.m_onStatus = [](const Progress& progress) {
        return progress.pass == RunPass::Scan || progress.path.rfind("/a/c/", 0) != 0;
    };
    Run();
    Paths expected = {"/b/g"};
    if (FirstFound(New("/a"), "c", "d") == "d") {
        expected.push_back("/a/d/h");
    }
    std::sort(m_result.added.begin(), m_result.added.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m_result.added, expected);
}

} // namespace
