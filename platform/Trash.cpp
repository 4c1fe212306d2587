#include "platform/Trash.h"

#include "platform/HomeDirectory.h"
#include "platform/PresentFile.h"
#include "platform/RandomName.h"
#include "platform/TempFile.h"
#include "platform/TextEncoding.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Names tried for one file: name, name.2, ... name.1000, then names with a random part.
constexpr int kNumberedNames = 1000;
constexpr int kRandomNames = 100;
constexpr size_t kRandomBytes = 8;
constexpr std::string_view kInfoSuffix = ".trashinfo";

std::string HomeTrash() {
    const std::string data = XdgBaseDirectory("XDG_DATA_HOME", "/.local/share");
    return data.empty() ? std::string() : data + "/Trash";
}

// The device of the path, or of its nearest ancestor that exists: where the home trash is
// or would be made.
dev_t DeviceOf(std::string path) {
    struct stat st;
    while (::stat(path.c_str(), &st) != 0) {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0) {
            return ::stat("/", &st) == 0 ? st.st_dev : 0;
        }
        path.resize(slash);
    }
    return st.st_dev;
}

// Where a trash is being filled, and what was made for it.
class TrashPlace {
public:
    explicit TrashPlace(std::vector<std::string>& made) : m_made(made) {}

    // A directory of the trash: made with the trash's private mode when missing; true
    // when it is a directory afterwards (of the user's own, when own).
    bool Directory(const std::string& path, bool own) {
        if (::mkdir(path.c_str(), 0700) == 0) {
            m_made.push_back(path);
        } else if (errno != EEXIST) {
            return false;
        }
        struct stat st;
        if ((own ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) != 0) {
            return false;
        }
        if (!S_ISDIR(st.st_mode) || (own && st.st_uid != ::geteuid())) {
            errno = ENOTDIR;
            return false;
        }
        return true;
    }

    // Takes back every directory made, the last first; those that hold something stay.
    void Undo() {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            ::rmdir(it->c_str());
        }
        m_made.clear();
    }

private:
    std::vector<std::string>& m_made;
};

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
// else $topdir/.Trash-$uid; "" (errno set) when neither can be had.
std::string VolumeTrash(const std::string& topdir, TrashPlace& place) {
    const std::string uid = std::to_string(::geteuid());
    const std::string shared = topdir + "/.Trash";
    struct stat st;
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
        place.Directory(shared + "/" + uid, true)) {
        return shared + "/" + uid;
    }
    const std::string own = topdir + "/.Trash-" + uid;
    return place.Directory(own, true) ? own : std::string();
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

bool WriteInfo(const std::string& info, const std::string& text, bool flush) {
    // Made exclusively: the info file is what reserves the name in the trash.
    int fd = ::open(info.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              (!flush || ::fsync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        const int error = errno != 0 ? errno : EIO;
        ::unlink(info.c_str());
        errno = error;
    }
    return ok;
}

// The first bytes of name, at most limit, not cutting a UTF-8 character.
std::string Shortened(const std::string& name, size_t limit) {
    size_t end = 0;
    while (end < name.size()) {
        const size_t length =
            std::max<size_t>(1, Utf8SequenceLength(std::string_view(name).substr(end)));
        if (end + length > limit) {
            break;
        }
        end += length;
    }
    return name.substr(0, end);
}

// The name of the n-th try in the trash, short enough to take ".trashinfo".
std::string TrashName(const std::string& name, int n) {
    const std::string suffix = n == 1                ? std::string()
                               : n <= kNumberedNames ? "." + std::to_string(n)
                                                     : "." + RandomName(kRandomBytes);
    return Shortened(name, NAME_MAX - kInfoSuffix.size() - suffix.size()) + suffix;
}

// The copy for a trash on another volume: the file's bytes, mode and times, or the link.
bool CopyInto(int directoryFd, const std::string& name, const struct stat& st,
              const std::string& file) {
    if (S_ISLNK(st.st_mode)) {
        std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
        const ssize_t length =
            ::readlinkat(directoryFd, name.c_str(), target.data(), target.size());
        if (length < 0) {
            return false;
        }
        target.resize(static_cast<size_t>(length));
        return ::symlink(target.c_str(), file.c_str()) == 0;
    }
    PresentFile source(directoryFd, name.c_str());
    struct stat opened;
    if (!source.IsOpen()) {
        errno = source.Error() != 0 ? source.Error() : EINVAL;
        return false;
    }
    if (::fstat(source.Descriptor(), &opened) != 0) {
        return false;
    }
    TempFile temp(file, TempFile::LinkPolicy::ReplaceLink);
    const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    return temp.Create(opened.st_mode & 07777) && temp.WriteFrom(source.Descriptor()) &&
           (::futimens(temp.Descriptor(), times) == 0 || IsUnheldAttribute(errno)) && temp.Commit();
}

// What goes into one trash directory: the original, how, and under which path its
// description names it.
struct Placing {
    int directoryFd;
    const std::string& name;
    const struct stat& st;
    bool byLink;
    bool flushInfo; // flushed to the disk at once, else with the caller's next flush
};

std::optional<TrashEntry> PlaceIn(const std::string& trash, const std::string& originalPath,
                                  const Placing& what, TrashPlace& place, bool own) {
    if (trash.empty() || !place.Directory(trash + "/files", own) ||
        !place.Directory(trash + "/info", own)) {
        return std::nullopt;
    }
    const std::string text = InfoText(originalPath);
    for (int n = 1; n <= kNumberedNames + kRandomNames; ++n) {
        const std::string candidate = TrashName(what.name, n);
        TrashEntry entry{trash + "/files/" + candidate,
                         trash + "/info/" + candidate + std::string(kInfoSuffix),
                         {}};
        if (!WriteInfo(entry.info, text, what.flushInfo)) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        struct stat taken;
        if (::lstat(entry.file.c_str(), &taken) == 0) {
            ::unlink(entry.info.c_str());
            continue;
        }
        const bool placed = what.byLink
                                ? ::linkat(what.directoryFd, what.name.c_str(), AT_FDCWD,
                                           entry.file.c_str(), 0) == 0
                                : CopyInto(what.directoryFd, what.name, what.st, entry.file);
        if (placed) {
            return entry;
        }
        const int error = errno;
        ::unlink(entry.info.c_str());
        errno = error;
        return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

// The absolute path of the directory held open at fd, as the kernel knows it now.
std::string DirectoryPath(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0 || path[0] != '/') {
        return {};
    }
    return std::string(path, static_cast<size_t>(length));
}

TrashResult Result(std::optional<TrashEntry> entry, int error, TrashPlace& place,
                   std::vector<std::string>& made) {
    if (!entry) {
        place.Undo();
        return {std::nullopt, error != 0 ? error : EIO};
    }
    entry->madeDirectories = std::move(made);
    return {std::move(entry), 0};
}

// A hard link that the file system refuses, where a copy of the bytes would still do.
bool LinkRefused(int error) {
    return error == EPERM || error == EMLINK || error == EXDEV || error == EOPNOTSUPP;
}

} // namespace

TrashResult PutCopyInTrash(int directoryFd, const std::string& name, bool flushInfo) {
    struct stat st;
    const std::string directory = DirectoryPath(directoryFd);
    if (directory.empty() || ::fstatat(directoryFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return {std::nullopt, errno != 0 ? errno : ENOENT};
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        return {std::nullopt, EINVAL};
    }
    const std::string absolute = (directory == "/" ? std::string() : directory) + "/" + name;
    const std::string home = HomeTrash();
    if (home.empty()) {
        return {std::nullopt, ENOENT};
    }
    std::vector<std::string> made;
    TrashPlace place(made);
    std::error_code parents;
    std::filesystem::create_directories(std::filesystem::path(home).parent_path(), parents);
    int homeError = parents.value();
    const bool homeUsable =
        homeError == 0 && (place.Directory(home, false) || (homeError = errno, false));
    const Placing linked{directoryFd, name, st, true, flushInfo};
    const Placing copied{directoryFd, name, st, false, flushInfo};
    // A file on the home's own file system belongs in the home trash and nowhere else.
    if (DeviceOf(home) == st.st_dev) {
        std::optional<TrashEntry> entry;
        if (homeUsable) {
            entry = PlaceIn(home, absolute, linked, place, false);
            homeError = errno;
            if (!entry && LinkRefused(homeError)) {
                entry = PlaceIn(home, absolute, copied, place, false);
                homeError = errno;
            }
        }
        return Result(std::move(entry), homeError, place, made);
    }
    // A volume's own trash names its files relative to the volume, which may be mounted
    // elsewhere next time. A file mounted on its own has no volume directory to hold one.
    const std::string topdir = MountPoint(absolute);
    if (!topdir.empty() && topdir != "/" && topdir != absolute) {
        const std::string relative = absolute.substr(topdir.size() + 1);
        std::vector<std::string> volumeMade;
        TrashPlace volumePlace(volumeMade);
        if (const std::string trash = VolumeTrash(topdir, volumePlace); !trash.empty()) {
            if (auto entry = PlaceIn(trash, relative, linked, volumePlace, true)) {
                place.Undo();
                return Result(std::move(entry), 0, volumePlace, volumeMade);
            }
        }
        volumePlace.Undo();
    }
    std::optional<TrashEntry> entry;
    if (homeUsable) {
        entry = PlaceIn(home, absolute, copied, place, false);
        homeError = errno;
    }
    return Result(std::move(entry), homeError, place, made);
}

void RemoveFromTrash(const TrashEntry& entry) {
    ::unlink(entry.file.c_str());
    ::unlink(entry.info.c_str());
    std::vector<std::string> made = entry.madeDirectories;
    TrashPlace(made).Undo();
}

int MoveToTrash(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    const int fd = ::open(slash == std::string::npos ? "." : directory.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const TrashResult trashed = PutCopyInTrash(fd, name);
    int error = trashed.error;
    if (trashed.entry) {
        error = ::unlinkat(fd, name.c_str(), 0) == 0 ? 0 : errno;
        if (error != 0) {
            RemoveFromTrash(*trashed.entry);
        }
    }
    ::close(fd);
    return error;
}

} // namespace platform
