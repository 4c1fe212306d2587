#include "ui/viewer/DiffData.h"
#include "tests/support/TempDir.h"
#include "ui/viewer/DiffDocument.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace viewer;

namespace {

// Runs check as a user who is not root, since root reads files of any mode.
bool AsOrdinaryUser(const std::function<bool()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && check();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(DiffData, AFileTheUserMayNotReadIsNamedWithTheSystemsReason) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    makeFile(dir / "new", "a\n");
    makeFile(dir / "old", "b\n");
    ASSERT_EQ(::chmod((dir / "old").c_str(), 0), 0);
    EXPECT_TRUE(AsOrdinaryUser([&] {
        const DiffDocument document(LoadDiffData(ViewMode::Difference, dir / "new", dir / "old"));
        const QString expected = QStringLiteral("読めないファイルです: %1 (%2)")
                                     .arg(QString::fromStdString(dir / "old"),
                                          QString::fromLocal8Bit(std::strerror(EACCES)));
        return document.RowCount() == 0 && document.Notice() == expected &&
               document.EncodingName(true).isEmpty();
    }));
}
