#include "platform/HomeDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

// The effective user, as the files written under the home belong to it.
std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    if (const passwd* user = ::getpwuid(::geteuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return {};
}

std::string XdgBaseDirectory(const char* variable, const char* fromHome) {
    if (const char* base = std::getenv(variable); base != nullptr && base[0] == '/') {
        return base;
    }
    const std::string home = HomeDirectory();
    return home.empty() ? std::string() : home + fromHome;
}

} // namespace platform
