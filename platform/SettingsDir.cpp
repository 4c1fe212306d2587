#include "platform/SettingsDir.h"

#include "platform/PatternFile.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeDirectory() {
    std::string home = NonEmptyEnv("HOME");
    if (!home.empty()) {
        return home;
    }
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        return pw->pw_dir;
    }
    return "/";
}

bool MakeDirectory(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

// An XDG base directory of the user's: the variable when it is set, else the home
// directory's default.
std::string BaseDirectory(const char* variable, const char* fromHome) {
    std::string dir = NonEmptyEnv(variable);
    return dir.empty() ? HomeDirectory() + fromHome : dir;
}

bool EnsureDirectory(const std::string& dir) {
    for (size_t pos = dir.find('/', 1); pos != std::string::npos; pos = dir.find('/', pos + 1)) {
        MakeDirectory(dir.substr(0, pos));
    }
    struct stat st;
    return MakeDirectory(dir) && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string SettingsDirectory() {
    std::string dir = NonEmptyEnv("DIRSIFT_CONFIG_DIR");
    if (!dir.empty()) {
        return dir;
    }
    return BaseDirectory("XDG_CONFIG_HOME", "/.config") + "/dirsift";
}

bool EnsureSettingsDirectory() {
    return EnsureDirectory(SettingsDirectory());
}

std::string StateDirectory() {
    std::string dir = NonEmptyEnv("DIRSIFT_CONFIG_DIR");
    if (!dir.empty()) {
        return dir;
    }
    return BaseDirectory("XDG_STATE_HOME", "/.local/state") + "/dirsift";
}

bool EnsureStateDirectory() {
    return EnsureDirectory(StateDirectory());
}

std::string ReportFilePath() {
    return StateDirectory() + "/Result.txt";
}

std::string WindowStateFilePath() {
    return StateDirectory() + "/windows.ini";
}

void MoveReportToStateDirectory() {
    const std::string old = PatternFilePathsFor(SettingsExecutablePath()).reportFile;
    const std::string now = ReportFilePath();
    struct stat st;
    if (old == now || ::lstat(now.c_str(), &st) == 0 || ::lstat(old.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode) || !EnsureStateDirectory()) {
        return;
    }
    ::rename(old.c_str(), now.c_str());
}

std::string HistoryFilePath() {
    return SettingsDirectory() + "/dirsift.ini";
}

std::string SettingsExecutablePath() {
    return SettingsDirectory() + "/dirsift";
}

} // namespace platform
