/*
 * Works out where the program keeps its files and creates those directories on demand. Paths are
 * built from the environment at each call and not cached here, so a changed variable counts from
 * the next call on. The path functions create nothing; directories are made through
 * EnsureDirectory, which the Ensure, Make and Write functions and the report move all reach.
 */
#include "platform/SettingsDir.h"

#include "platform/AtomicFile.h"
#include "platform/HomeDirectory.h"
#include "platform/PatternFile.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace platform {

namespace {

std::string NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A folder of the program's: $DIRSIFT_CONFIG_DIR when set, else the XDG base directory of
// the variable (its default below the home directory when unset or relative) with
// dirsift in it.
std::string ProgramDirectory(const char* variable, const char* fromHome) {
    // The override is taken as it stands, without dirsift appended, so settings and state then
    // share one folder.
    std::string dir = NonEmptyEnv("DIRSIFT_CONFIG_DIR");
    if (!dir.empty()) {
        return dir;
    }
    const std::string base = XdgBaseDirectory(variable, fromHome);
    // With no base the default counts from the root: /.config gives /.config/dirsift, so the
    // result is not empty.
    return (base.empty() ? std::string(fromHome) : base) + "/dirsift";
}

std::error_code EnsureDirectory(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // A path that exists but is no directory becomes an error here even if the creation reported
    // none.
    if (!error && !std::filesystem::is_directory(dir, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    return error;
}

} // namespace

std::string SettingsDirectory() {
    return ProgramDirectory("XDG_CONFIG_HOME", "/.config");
}

bool EnsureSettingsDirectory() {
    return !EnsureDirectory(SettingsDirectory());
}

std::string StateDirectory() {
    return ProgramDirectory("XDG_STATE_HOME", "/.local/state");
}

bool EnsureStateDirectory() {
    return !MakeStateDirectory();
}

std::error_code MakeStateDirectory() {
    return EnsureDirectory(StateDirectory());
}

std::error_code WriteReportFile(const std::string& path, std::string_view text) {
    if (std::error_code error = MakeStateDirectory()) {
        return error;
    }
    if (!WriteFileAtomically(path, text)) {
        // errno has to be read before another call can change it.
        return {errno, std::generic_category()};
    }
    return {};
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
    // Creating the directory comes last, so it happens only when a regular file is waiting to
    // move. lstat also sees a dangling link at the new place, which then counts as taken.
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
