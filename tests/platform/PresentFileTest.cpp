#include "platform/PresentFile.h"
#include "platform/ReadFailure.h"
#include "platform/TextFile.h"
#include "tests/support/ProcessCounts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::PresentFile;

// /proc/self/mem read across the end of a mapping: the first page comes, then the read
// fails. That failure must not pass for the end of the file.
TEST(PresentFileTest, AReadErrorAfterSomeBytesIsAnError) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<char> buffer(2 * page);
    char* mapped = static_cast<char*>(
        ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(mapped, MAP_FAILED);
    ASSERT_EQ(::munmap(mapped + page, page), 0);
    const off_t start = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(mapped));

    PresentFile mem("/proc/self/mem");
    ASSERT_TRUE(mem.IsOpen());
    ASSERT_EQ(::lseek(mem.Descriptor(), start, SEEK_SET), start);
    ASSERT_EQ(mem.Read(buffer.data(), buffer.size()), static_cast<ssize_t>(page));
    ASSERT_EQ(::lseek(mem.Descriptor(), start, SEEK_SET), start);
    EXPECT_EQ(mem.ReadFull(buffer.data(), buffer.size()), -1);
    ::munmap(mapped, page);
}

// A file larger than memory and swap together is refused by its size: neither the read
// nor the look for a reason reads it (a sparse terabyte reads as fast as the disk lets
// zeros come, which would be hours).
TEST(PresentFileTest, AFileBeyondMemoryIsRefusedByItsSizeUnread) {
    TempDir dir;
    makeSparseFile(dir / "huge", 1LL << 40);
    const long long before = BytesRead();
    ASSERT_GE(before, 0);
    std::string bytes;
    EXPECT_FALSE(platform::ReadPresentFile(dir / "huge", bytes));
    EXPECT_EQ(platform::WhyNotRead(dir / "huge").kind, platform::ReadFailure::Kind::TooLarge);
    EXPECT_LT(BytesRead() - before, 1 << 20);
}

// A terminal device in a tree counts as absent, and opening it must not make it the
// terminal of a program that has none (as when started from the desktop).
TEST(PresentFileTest, ATerminalInATreeDoesNotBecomeTheControllingTerminal) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    TempDir dir;
    ASSERT_EQ(::symlink(::ptsname(master), (dir / "tty").c_str()), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        bool present = PresentFile(dir / "tty").IsOpen();
        bool hasTerminal = ::open("/dev/tty", O_RDONLY | O_NOCTTY) >= 0;
        ::_exit(present ? 2 : hasTerminal ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
