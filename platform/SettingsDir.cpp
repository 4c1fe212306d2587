#include "platform/SettingsDir.h"

#include "platform/HomeDirectory.h"
#include "platform/PatternFile.h"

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

// A folder of the program's: $DIRSIFT_CONFIG_DIR when set, else the XDG base directory of
// the variable (its default below the home directory when unset) with dirsift in it.
std::string ProgramDirectory(const char* variable, const char* fromHome) {
    std::string dir = NonEmptyEnv("DIRSIFT_CONFIG_DIR");
    if (!dir.empty()) {
        return dir;
    }
    std::string base = NonEmptyEnv(variable);
    if (base.empty()) {
        const std::string home = HomeDirectory();
        base = (home.empty() ? std::string("/") : home) + fromHome;
    }
    return base + "/dirsift";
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
    return ProgramDirectory("XDG_CONFIG_HOME", "/.config");
}

bool EnsureSettingsDirectory() {
    return EnsureDirectory(SettingsDirectory());
}

std::string StateDirectory() {
    return ProgramDirectory("XDG_STATE_HOME", "/.local/state");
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
