/*
 * Splits each 16-bit unit into two bytes and adds no byte order mark: 0x20AC gives AC 20 when
 * littleEndian, else 20 AC.
 */
#include "tests/support/Utf16Bytes.h"

std::string Utf16Bytes(std::u16string_view text, bool littleEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}
