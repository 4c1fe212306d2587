#include "PresentFile.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

} // namespace
