#pragma once

#include <string>

namespace platform {

// The home directory of the user the program runs as: $HOME when it is an absolute path,
// else the one the user database gives the effective user; "" when neither is known.
std::string HomeDirectory();

// An XDG base directory: the variable's value when it is an absolute path (the base
// directory rules have relative ones ignored, as an empty one), else fromHome
// ("/.config") below the home directory; "" when neither is known.
std::string XdgBaseDirectory(const char* variable, const char* fromHome);

} // namespace platform
