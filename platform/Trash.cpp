#include "platform/Trash.h"

#include "platform/PresentFile.h"
#include "platform/TempFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Names tried for one file before giving up: name, name.2, name.3, ...
constexpr int kNameTries = 1000;

std::string HomeTrash() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return std::string(data) + "/Trash";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    return home != nullptr ? std::string(home) + "/.local/share/Trash" : std::string();
}

// mkdir -p with the trash's private mode for every folder it makes; true when path is a
// directory afterwards.
bool MakeDirectories(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> missing;
    for (fs::path dir = path; !dir.empty() && !fs::exists(dir, error); dir = dir.parent_path()) {
        missing.push_back(dir);
    }
    fs::create_directories(path, error);
    for (const fs::path& dir : missing) {
        fs::permissions(dir, fs::perms::owner_all,
                        fs::perm_options::replace | fs::perm_options::nofollow, error);
    }
    return fs::is_directory(path, error);
}

// A directory of the trash must be one of its own, not a link planted by someone else.
bool IsOwnDirectory(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Blanks and backslashes of mount points are written as three octal digits.
std::string UnescapeMountField(const std::string& field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            text += static_cast<char>(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// The mount point that holds the absolute path (bind mounts included); "" when the
// mount table cannot be read.
std::string MountPoint(const std::string& path) {
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    std::string best;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        fields >> id >> parent >> device >> root >> mountPoint;
        mountPoint = UnescapeMountField(mountPoint);
        const bool holds = mountPoint == "/" ||
                           (path.starts_with(mountPoint) &&
                            (path.size() == mountPoint.size() || path[mountPoint.size()] == '/'));
        if (holds && mountPoint.size() >= best.size()) {
            best = mountPoint;
        }
    }
    return best;
}

// $topdir/.Trash/$uid when the administrator made a shared .Trash (sticky, not a link),
// else $topdir/.Trash-$uid.
std::string VolumeTrash(const std::string& topdir) {
    const std::string base = topdir == "/" ? std::string() : topdir;
    const std::string uid = std::to_string(::geteuid());
    const std::string shared = base + "/.Trash";
    struct stat st;
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const std::string own = shared + "/" + uid;
        ::mkdir(own.c_str(), 0700);
        if (IsOwnDirectory(own)) {
            return own;
        }
    }
    const std::string own = base + "/.Trash-" + uid;
    ::mkdir(own.c_str(), 0700);
    return IsOwnDirectory(own) ? own : std::string();
}

std::string PercentEncoded(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += kHex[c >> 4];
            text += kHex[c & 15];
        }
    }
    return text;
}

std::string InfoText(const std::string& originalPath) {
    const time_t now = std::time(nullptr);
    struct tm fields;
    char date[32] = "";
    if (::localtime_r(&now, &fields) != nullptr) {
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &fields);
    }
    return "[Trash Info]\nPath=" + PercentEncoded(originalPath) + "\nDeletionDate=" + date + "\n";
}

bool WriteInfo(const std::string& info, const std::string& text) {
    // Made exclusively: the info file is what reserves the name in the trash.
    int fd = ::open(info.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(info.c_str());
        errno = EIO;
    }
    return ok;
}

bool CopyInto(const std::string& path, const std::string& file) {
    PresentFile source(path);
    struct stat st;
    if (!source.IsOpen() || ::fstat(source.Descriptor(), &st) != 0) {
        return false;
    }
    TempFile temp(file, TempFile::LinkPolicy::ReplaceLink);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    return temp.Create(st.st_mode & 07777) && temp.WriteFrom(source.Descriptor()) &&
           ::futimens(temp.Descriptor(), times) == 0 && temp.Commit();
}

// Puts the file into one trash directory, by a hard link or by copying its bytes.
std::optional<TrashEntry> PlaceIn(const std::string& trash, const std::string& path,
                                  const std::string& originalPath, bool byLink) {
    if (trash.empty() || !MakeDirectories(trash + "/files") || !MakeDirectories(trash + "/info")) {
        return std::nullopt;
    }
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string text = InfoText(originalPath);
    for (int n = 1; n <= kNameTries; ++n) {
        const std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
        TrashEntry entry{trash + "/files/" + candidate,
                         trash + "/info/" + candidate + ".trashinfo"};
        if (!WriteInfo(entry.info, text)) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        struct stat st;
        const bool taken = ::lstat(entry.file.c_str(), &st) == 0;
        if (!taken &&
            (byLink ? ::link(path.c_str(), entry.file.c_str()) == 0 : CopyInto(path, entry.file))) {
            return entry;
        }
        ::unlink(entry.info.c_str());
        if (!taken) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The absolute path of a file, its directory resolved and its own name kept.
std::string AbsolutePath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    char* resolved = ::realpath(dir.c_str(), nullptr);
    if (resolved == nullptr) {
        return std::string();
    }
    std::string absolute = resolved;
    std::free(resolved);
    if (absolute != "/") {
        absolute += '/';
    }
    return absolute + (slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace

std::optional<TrashEntry> PutCopyInTrash(const std::string& path) {
    struct stat file;
    const std::string absolute = AbsolutePath(path);
    if (absolute.empty() || ::lstat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
        return std::nullopt;
    }
    const std::string home = HomeTrash();
    struct stat homeDir;
    const bool homeUsable = !home.empty() && MakeDirectories(home);
    if (homeUsable && ::stat(home.c_str(), &homeDir) == 0 && homeDir.st_dev == file.st_dev) {
        if (auto entry = PlaceIn(home, path, absolute, true)) {
            return entry;
        }
    }
    // A volume's own trash names its files relative to the volume, which may be mounted
    // elsewhere next time. A file mounted on its own has no volume directory to hold one.
    if (const std::string topdir = MountPoint(absolute); !topdir.empty() && topdir != absolute) {
        const std::string relative = absolute.substr(topdir == "/" ? 1 : topdir.size() + 1);
        if (auto entry = PlaceIn(VolumeTrash(topdir), path, relative, true)) {
            return entry;
        }
    }
    return homeUsable ? PlaceIn(home, path, absolute, false) : std::nullopt;
}

void RemoveFromTrash(const TrashEntry& entry) {
    ::unlink(entry.file.c_str());
    ::unlink(entry.info.c_str());
}

} // namespace platform
