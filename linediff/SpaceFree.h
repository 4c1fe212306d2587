#pragma once

#include <cstddef>
#include <string_view>

namespace linediff {

// The line without its white space (diff's C locale: space, \t, \n, \v, \f, \r), with
// ASCII capitals folded to small letters when fold is set, written to out; its length.
// out must have room for the line's size and 16 bytes more, which may be overwritten.
// The bytes after the line up to readable (the end of the buffer it lies in) may be read.
size_t WriteWithoutSpace(std::string_view line, const char* readable, char* out, bool fold);

} // namespace linediff
