#include "platform/TimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

std::string LocalTime(time_t when) {
    tzset();
    tm fields{};
    localtime_r(&when, &fields);
    char text[64];
    strftime(text, sizeof text, "%F %T %z %Z", &fields);
    return text;
}

// The zone named is the one the system gives with TZ unset; a TZ the user set stays.
TEST(TimeZoneTest, NamesTheSameZoneAndKeepsTheUsers) {
    const char* before = std::getenv("TZ");
    const std::string kept = before != nullptr ? before : "";
    unsetenv("TZ");
    const std::string unset = LocalTime(1700000000);
    platform::NameSystemTimeZone();
    ASSERT_NE(std::getenv("TZ"), nullptr);
    EXPECT_EQ(LocalTime(1700000000), unset);
    setenv("TZ", "Asia/Tokyo", 1);
    platform::NameSystemTimeZone();
    EXPECT_STREQ(std::getenv("TZ"), "Asia/Tokyo");
    if (before != nullptr) {
        setenv("TZ", kept.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace
