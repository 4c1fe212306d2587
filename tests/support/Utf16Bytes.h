#pragma once

#include <string>
#include <string_view>

// The bytes of a text written as UTF-16 in the given order.
std::string Utf16Bytes(std::u16string_view text, bool littleEndian);
