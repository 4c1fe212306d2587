#include "platform/FileInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::FormatSizeText;
using platform::FormatTimeText;
using platform::GetFileInfo;
using platform::WeekdayName;

namespace {

TEST(FileInfoTest, SizeTexts) {
    const struct {
        int64_t size;
        const char* text;
    } cases[] = {
        {0, "0 byte (0.00  byte)"},
        {1023, "1023 byte (1023.00  byte)"},
        {1024, "1024 byte (1.00 Kbyte)"},
        {1536, "1536 byte (1.50 Kbyte)"},
        {1048575, "1048575 byte (1024.00 Kbyte)"},
        {1048576, "1048576 byte (1.00 Mbyte)"},
        {2147483648, "2147483648 byte (2.00 Gbyte)"},
        {5368709120, "5368709120 byte (5.00 Gbyte)"},
        {1099511627776, "1099511627776 byte (1.00 Tbyte)"},
        {int64_t{1} << 52, "4503599627370496 byte (4096.00 Tbyte)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSizeText(c.size), c.text);
    }
}

TEST(FileInfoTest, WeekdayNames) {
    const char* names[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int day = 0; day < 7; ++day) {
        EXPECT_STREQ(WeekdayName(day), names[day]);
    }
    EXPECT_STREQ(WeekdayName(-1), "");
    EXPECT_STREQ(WeekdayName(7), "");
}

// Sets the time zone for one test and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (m_old.empty()) {
            ::unsetenv("TZ");
        } else {
            ::setenv("TZ", m_old.c_str(), 1);
        }
        ::tzset();
    }

private:
    std::string m_old;
};

TEST(FileInfoTest, TimeTextsAreLocalTime) {
    const time_t sundayMorningInJapan = 1078617903; // 2004-03-07 00:05:03 UTC
    const struct {
        const char* zone;
        time_t time;
        const char* text;
    } cases[] = {
        {"JST-9", sundayMorningInJapan, "2004 年 3 月 7 日 (日) 09:05:03"},
        {"UTC0", sundayMorningInJapan, "2004 年 3 月 7 日 (日) 00:05:03"},
        {"EST5", sundayMorningInJapan, "2004 年 3 月 6 日 (土) 19:05:03"},
        {"UTC0", 0, "1970 年 1 月 1 日 (木) 00:00:00"},
        {"UTC0", 4102444799, "2099 年 12 月 31 日 (木) 23:59:59"},
    };
    for (const auto& c : cases) {
        TimeZone zone(c.zone);
        EXPECT_EQ(FormatTimeText(c.time), c.text) << c.zone;
    }
}

TEST(FileInfoTest, FactsOfARegularFile) {
    TempDir dir;
    const time_t before = std::time(nullptr);
    makeFile(dir / "a.txt", std::string(1536, 'x'));
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1078617903, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "a.txt").c_str(), times, 0), 0);
    ASSERT_EQ(::symlink("a.txt", (dir / "link").c_str()), 0);

    for (const char* name : {"a.txt", "link"}) {
        auto info = GetFileInfo(dir / name);
        ASSERT_TRUE(info) << name;
        EXPECT_EQ(info->size, 1536);
        EXPECT_EQ(info->lastWriteTime, 1078617903);
        // Recorded by most file systems, not by all.
        if (info->creationTime) {
            EXPECT_GE(*info->creationTime, before - 1);
            EXPECT_LE(*info->creationTime, std::time(nullptr) + 1);
        }
    }
}

// Root reads every file, so the look is taken by an ordinary user in a child process.
TEST(FileInfoTest, AnUnreadableFileHasNoFacts) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    makeFile(dir / "secret", "x");
    ASSERT_EQ(::chmod((dir / "secret").c_str(), 0), 0);
    const std::string path = dir / "secret";
    if (::geteuid() != 0) {
        EXPECT_FALSE(GetFileInfo(path));
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        _exit(::setresgid(kNobody, kNobody, kNobody) != 0 ||
                      ::setresuid(kNobody, kNobody, kNobody) != 0
                  ? 2
                  : GetFileInfo(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the user could not be changed, 1: facts were given";
}

TEST(FileInfoTest, AFileSystemWithoutBirthTimesGivesTheOtherFacts) {
    auto info = GetFileInfo("/proc/version");
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->creationTime);
    EXPECT_GT(info->lastWriteTime, 0);
}

TEST(FileInfoTest, SizesPastFourGigabytesAreWhole) {
    TempDir dir;
    makeSparseFile(dir / "big", 5368709121);
    auto info = GetFileInfo(dir / "big");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, 5368709121);
}

TEST(FileInfoTest, WhatCannotBeOpenedAsAFileHasNoFacts) {
    TempDir dir;
    makeDir(dir / "dir");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0); // no writer: must not block
    ASSERT_EQ(::symlink("missing", (dir / "dangling").c_str()), 0);
    for (const char* name : {"dir", "fifo", "dangling", "missing"}) {
        EXPECT_FALSE(GetFileInfo(dir / name)) << name;
    }
    EXPECT_FALSE(GetFileInfo("/dev/null"));
}

} // namespace
