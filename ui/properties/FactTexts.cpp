#include "ui/properties/FactTexts.h"

#include <cstdio>

namespace properties {

std::string FormatSizeText(int64_t size) {
    constexpr int kLastUnit = 4;
    double value = static_cast<double>(size);
    int unit = 0;
    while (value >= 1024 && unit < kLastUnit) {
        value *= 1.0 / 1024;
        ++unit;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%lld byte (%.2f %cbyte)", static_cast<long long>(size), value,
                  " KMGT"[unit]);
    return text;
}

std::string FormatTimeText(time_t time) {
    struct tm fields;
    if (::localtime_r(&time, &fields) == nullptr) {
        return {};
    }
    char text[96];
    std::snprintf(text, sizeof text, "%d 年 %d 月 %d 日 (%s) %02d:%02d:%02d", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, WeekdayName(fields.tm_wday), fields.tm_hour,
                  fields.tm_min, fields.tm_sec);
    return text;
}

const char* WeekdayName(int dayOfWeek) {
    static constexpr const char* kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
    return dayOfWeek >= 0 && dayOfWeek < 7 ? kNames[dayOfWeek] : "";
}

} // namespace properties
