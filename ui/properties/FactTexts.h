#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The value texts of the properties dialogs.
namespace properties {

// "1536 byte (1.50 Kbyte)": the byte count, then the size in the largest unit up to T
// that leaves a value below 1024, with two decimals. Plain bytes get a blank for the
// unit letter, so two blanks stand before "byte".
std::string FormatSizeText(int64_t size);

// "2004 年 3 月 7 日 (日) 09:05:03" in local time; "" when the time has no calendar date.
std::string FormatTimeText(time_t time);

// The one-character name of a day of the week, Sunday (0) first; "" outside 0 to 6.
const char* WeekdayName(int dayOfWeek);

} // namespace properties
