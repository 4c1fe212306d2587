/*
 * Checks the texts that FormatSizeText, FormatTimeText and WeekdayName give, first in Japanese and
 * then in English. The Japanese cases run from tables of input and expected text. Times are
 * formatted in the process's local zone, so each time check holds a TimeZone object while it
 * formats. The English test also needs a live application object, because it passes qApp to the
 * language switch.
 */
#include "ui/properties/FactTexts.h"
#include "ui/common/Translations.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using properties::FormatSizeText;
using properties::FormatTimeText;
using properties::WeekdayName;

namespace {

TEST(FactTextsTest, SizeTexts) {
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
    // The unit follows from the size before rounding: 1048575 is below 1024 * 1024, so it stays in
    // Kbyte although it rounds to 1024.00. Tbyte is the largest unit here, so 2^52 gives 4096.00
    // Tbyte.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSizeText(c.size), QString::fromUtf8(c.text));
    }
}

TEST(FactTextsTest, WeekdayNames) {
    const char* names[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(WeekdayName(day), QString::fromUtf8(names[day]));
    }
    // A day outside 0 to 6 gives an empty text.
    EXPECT_EQ(WeekdayName(-1), "");
    EXPECT_EQ(WeekdayName(7), "");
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

TEST(FactTextsTest, TimeTextsAreLocalTime) {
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
        // Made anew in each turn, so the old zone is back before the next row. POSIX zones count
        // hours west of Greenwich: JST-9 adds nine hours, while EST5 takes five away and so
        // reaches Saturday, the 6th.
        TimeZone zone(c.zone);
        EXPECT_EQ(FormatTimeText(c.time), QString::fromUtf8(c.text)) << c.zone;
    }
}

// In English the same facts, plainly: no unit for plain bytes, the date as ISO writes it.
TEST(FactTextsTest, EnglishTexts) {
    ui::InterfaceLanguage english(*qApp, QLocale(QLocale::English), DIRSIFT_TRANSLATIONS_DIR);
    EXPECT_EQ(FormatSizeText(1023), "1023 bytes");
    EXPECT_EQ(FormatSizeText(1536), "1536 bytes (1.50 KB)");
    EXPECT_EQ(FormatSizeText(1048576), "1048576 bytes (1.00 MB)");
    TimeZone zone("JST-9");
    EXPECT_EQ(FormatTimeText(1078617903), "Sun 2004-03-07 09:05:03");
}

} // namespace
