#pragma once

#include <string>

namespace platform {

// Why a whole file could not be read for its text, worded as strerror words errors: the
// error of its path or its open, what else the path names (only regular files are read),
// a read error, or a size beyond memory.
std::string WhyNotRead(const std::string& path);

} // namespace platform
