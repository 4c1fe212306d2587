#pragma once

#include <string>

namespace platform {

// The home directory of the user the program runs as: $HOME when it is an absolute path,
// else the one the user database gives the effective user; "" when neither is known.
std::string HomeDirectory();

} // namespace platform
