#pragma once

#include <QString>

#include <cstdint>
#include <ctime>

// The value texts of the properties dialogs, in the language shown.
namespace properties {

// "1536 byte (1.50 Kbyte)": the byte count, then the size in the largest unit up to T
// that leaves a value below 1024, with two decimals. Plain bytes get a blank for the
// unit letter, so two blanks stand before "byte".
QString FormatSizeText(int64_t size);

// "2004 年 3 月 7 日 (日) 09:05:03" in local time; "" when the time has no calendar date.
QString FormatTimeText(time_t time);

// The name of a day of the week, Sunday (0) first ("日"); "" outside 0 to 6.
QString WeekdayName(int dayOfWeek);

} // namespace properties
