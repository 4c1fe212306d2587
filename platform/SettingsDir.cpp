#include "platform/SettingsDir.h"

#include "platform/HomeDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

namespace {

std::string NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool MakeDirectory(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

} // namespace

std::string SettingsDirectory() {
    std::string dir = NonEmptyEnv("DIRSIFT_CONFIG_DIR");
    if (!dir.empty()) {
        return dir;
    }
    std::string xdg = NonEmptyEnv("XDG_CONFIG_HOME");
    if (!xdg.empty()) {
        return xdg + "/dirsift";
    }
    const std::string home = HomeDirectory();
    return (home.empty() ? std::string("/") : home) + "/.config/dirsift";
}

bool EnsureSettingsDirectory() {
    std::string dir = SettingsDirectory();
    for (size_t pos = dir.find('/', 1); pos != std::string::npos; pos = dir.find('/', pos + 1)) {
        MakeDirectory(dir.substr(0, pos));
    }
    struct stat st;
    return MakeDirectory(dir) && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HistoryFilePath() {
    return SettingsDirectory() + "/dirsift.ini";
}

std::string SettingsExecutablePath() {
    return SettingsDirectory() + "/dirsift";
}

} // namespace platform
