/*
 * Finds the current directory and turns paths into absolute ones in two ways. AbsolutePath() works
 * on the text alone and keeps links and ".." as written, while ResolvedPath() asks the file system
 * and fails for a path that does not exist. CurrentDirectory() supplies the base for relative
 * paths.
 */
#include "platform/CurrentDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

std::string SystemCurrentDirectory() {
    std::string dir(4096, '\0');
    while (::getcwd(dir.data(), dir.size()) == nullptr) {
        // ERANGE means the buffer was too small, so it is doubled and tried again; any other error
        // gives "/".
        if (errno != ERANGE) {
            return "/";
        }
        dir.resize(dir.size() * 2);
    }
    dir.resize(std::char_traits<char>::length(dir.c_str()));
    return dir;
}

bool SameDirectory(const char* a, const char* b) {
    struct stat first;
    struct stat second;
    // An inode number is unique only within its device, so both must match.
    return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace

std::string CurrentDirectory() {
    const char* pwd = std::getenv("PWD");
    // PWD is an ordinary variable and may be stale, so it counts only when absolute and naming the
    // same directory as ".".
    if (pwd != nullptr && pwd[0] == '/' && SameDirectory(pwd, ".")) {
        return pwd;
    }
    return SystemCurrentDirectory();
}

std::string AbsolutePath(const std::string& path) {
    if (path.starts_with("/")) {
        return path;
    }
    std::string absolute = CurrentDirectory();
    // With "/w" as the current directory, "./a//b/." becomes "/w/a/b"; an empty path gives "/w"
    // itself.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string_view component = std::string_view(path).substr(start, end - start);
        if (!component.empty() && component != ".") {
            if (!absolute.ends_with("/")) {
                absolute += '/';
            }
            absolute += component;
        }
        start = end + 1;
    }
    return absolute;
}

std::optional<std::string> ResolvedPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (resolved == nullptr) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

} // namespace platform
