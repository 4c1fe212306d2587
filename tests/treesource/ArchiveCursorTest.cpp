#include "tests/support/TempDir.h"
#include "tests/treesource/ArchiveWriter.h"
#include "treesource/ArchiveSource.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace treesource;

namespace {

constexpr ArchiveKind kTarGz = {"tar.gz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP};
constexpr size_t kMembers = 8;
constexpr size_t kMemberSize = 256 * 1024;

// Bytes that gzip cannot shrink, so that reading the archive again shows in the bytes read.
std::string Noise(uint32_t seed) {
    std::string bytes(kMemberSize, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// What this process has read from files so far.
uint64_t BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string name;
    uint64_t count = 0;
    while (io >> name >> count) {
        if (name == "rchar:") {
            return count;
        }
    }
    return 0;
}

class ArchiveCursorTest : public testing::Test {
protected:
    ArchiveCursorTest() {
        std::vector<TestMember> members = {{"top/", "", "", true}};
        for (size_t i = 0; i < kMembers; ++i) {
            members.push_back({"top/m" + std::to_string(i), Noise(uint32_t(i))});
        }
        WriteArchive(m_archive, kTarGz, members);
    }

    uint64_t ArchiveSize() const { return std::filesystem::file_size(m_archive); }

    // The members read in an order that runs against the archive's, each checked.
    void ReadAgainstTheOrder(const ArchiveSource& source, ArchiveCursor& cursor) {
        for (size_t k = 0; k < kMembers; ++k) {
            const size_t i = k % 2 == 0 ? kMembers - 1 - k / 2 : k / 2;
            std::string bytes;
            ASSERT_EQ(source.ReadWhole("m" + std::to_string(i), cursor, bytes), 0) << i;
            EXPECT_EQ(bytes, Noise(uint32_t(i))) << i;
        }
    }

    TempDir m_dir;
    std::string m_archive = m_dir / "a.tgz";
};

// Members read in another order than the archive's: right, and told ahead, read with
// one reading of the archive; without, it is read again for each step back.
TEST_F(ArchiveCursorTest, MembersToldAheadCostOneReadingInAnyOrder) {
    const ArchiveSource source(m_archive, {.digests = false});
    ArchiveCursor told = source.Cursor();
    for (size_t i = 0; i < kMembers; ++i) {
        source.WillRead("m" + std::to_string(i), told);
    }
    source.WillRead("m3", told); // read twice
    uint64_t before = BytesRead();
    ReadAgainstTheOrder(source, told);
    std::string again;
    EXPECT_EQ(source.ReadWhole("m3", told, again), 0);
    EXPECT_EQ(again, Noise(3));
    EXPECT_LT(BytesRead() - before, ArchiveSize() * 3 / 2);

    ArchiveCursor untold = source.Cursor();
    before = BytesRead();
    ReadAgainstTheOrder(source, untold);
    EXPECT_GT(BytesRead() - before, ArchiveSize() * 3);
}

// With the files to keep named, the reading of the facts keeps them (named below the top
// folder it takes off): reading them after costs no reading of the archive.
TEST_F(ArchiveCursorTest, TheReadingOfTheFactsKeepsTheFilesNamed) {
    const std::set<std::string> keep = {"m1", "m6", "missing"};
    ArchiveSource source(m_archive, {.digests = false, .keep = &keep});
    ArchiveCursor cursor = source.TakeCursor();
    source.WillRead("m6", cursor);
    source.WillRead("m1", cursor);
    const uint64_t before = BytesRead();
    for (const char* name : {"m6", "m1"}) {
        std::string bytes;
        ASSERT_EQ(source.ReadWhole(name, cursor, bytes), 0);
        EXPECT_EQ(bytes, Noise(uint32_t(name[1] - '0')));
    }
    EXPECT_LT(BytesRead() - before, uint64_t(4096));
    // One not kept is read out of the archive as ever.
    std::string other;
    EXPECT_EQ(source.ReadWhole("m2", cursor, other), 0);
    EXPECT_EQ(other, Noise(2));
    EXPECT_EQ(source.ReadWhole("missing", cursor, other), ENOENT);
}

} // namespace
