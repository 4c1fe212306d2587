#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Letters and digits drawn at random, for names that must not clash with another's.
std::string RandomName(size_t length);

} // namespace platform
