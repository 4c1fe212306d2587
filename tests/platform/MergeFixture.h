#pragma once

#include "platform/MergeCopy.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Every path below dir, sorted, one a line, with the bytes of each file and the target of
// each link.
std::string Tree(const std::string& dir);

struct stat Stat(const std::string& path);
void SetTimes(const std::string& path, time_t mtime);

// A mount of its own for one test (root only), undone before the directory goes.
class Mount {
public:
    Mount(const std::string& dir, const char* type, const char* options);
    // A view of source (a directory or a file) at dir.
    Mount(const std::string& source, const std::string& dir, bool readOnly);
    ~Mount();
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool Ok() const { return m_ok; }

private:
    std::string m_dir;
    bool m_ok = false;
};

// Runs work in a child process and kills it with SIGKILL, so that nothing of it runs
// after, once the calls it is given have come to a step that stopsAt picks: there the
// child waits to be killed. False when the child never came to such a step.
bool KillAtStep(const std::function<bool(platform::MergeStep)>& stopsAt,
                const std::function<void(const platform::MergeCopyCalls& calls)>& work,
                platform::MergeCopyCalls calls = {});

// Runs work as the ordinary user nobody in a child process, since root writes past every
// mode; the child's exit code is what work returns (0 to 125).
int AsNobody(const std::function<int()>& work);
inline constexpr uid_t kNobody = 65534;
// Gives dir and everything below it to nobody.
void GiveToNobody(const std::string& dir);

// Three trees in a fresh directory: new/src/a.c ("new text", mode 0754, a known time),
// the merge tree, and the trash in the test's own $XDG_DATA_HOME.
class MergeCopyTest : public ::testing::Test {
protected:
    MergeCopyTest();
    ~MergeCopyTest() override;

    void UseDataHome(const std::string& dir) { ::setenv("XDG_DATA_HOME", dir.c_str(), 1); }
    std::string Source() const { return m_dir / "new/src/a.c"; }
    // The copy of new + relPath to merge + relPath.
    platform::MergeResult Copy(const std::string& relPath,
                               const platform::MergeCopyCalls& calls = {},
                               bool createLevels = false) const;
    // The home trash's files, each with its bytes.
    std::string TrashFiles() const;
    void ExpectCopied(const std::string& target);

    TempDir m_dir;
    std::string m_oldDataHome;
};
