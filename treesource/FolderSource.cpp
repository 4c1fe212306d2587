/*
 * Reads a disk folder as a tree, with paths taken relative to m_root. Each operation opens the
 * containing folder anew through HeldDirectory and then works on a bare name below its descriptor;
 * nothing stays open between calls except a stream handed out. Facts and List share FactsAt, while
 * Trouble and DigestOf both go through Open and so report the same errors for a file that cannot
 * be opened.
 */
#include "treesource/FolderSource.h"

#include "platform/FileStream.h"
#include "platform/HeldDirectory.h"
#include "platform/PresentFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace treesource {

namespace {

// "/" and the folders of a relative path as HeldDirectory takes them.
std::string HeldPath(const std::string& folder) {
    return folder.empty() ? std::string() : "/" + folder;
}

// "lib/js/a.js" gives "lib/js" and "a.js"; "a.js" gives an empty folder, which stands for the
// root.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {std::string(), path};
    }
    return {path.substr(0, slash), path.substr(slash + 1)};
}

EntryType TypeOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return EntryType::File;
    }
    if (S_ISDIR(mode)) {
        return EntryType::Folder;
    }
    if (S_ISFIFO(mode)) {
        return EntryType::Fifo;
    }
    if (S_ISSOCK(mode)) {
        return EntryType::Socket;
    }
    // Character and block devices end here, along with any mode not matched above.
    return EntryType::Device;
}

// The facts of a name in the held folder dirFd, its link followed.
std::optional<EntryFacts> FactsAt(int dirFd, const char* name) {
    struct stat own;
    if (::fstatat(dirFd, name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    EntryFacts facts;
    // Starts as the entry's own facts, so only a link costs a second stat.
    struct stat followed = own;
    if (S_ISLNK(own.st_mode)) {
        facts.isLink = true;
        std::string target(4096, '\0');
        const ssize_t size = ::readlinkat(dirFd, name, target.data(), target.size());
        // readlinkat writes no terminating NUL, so the count it returns sets the length; a failure
        // leaves the target empty.
        target.resize(size > 0 ? static_cast<size_t>(size) : 0);
        facts.linkTarget = std::move(target);
        // Any failure to follow the link counts as dangling, a loop of links included. Size, time,
        // mode and inode then keep their zero defaults.
        if (::fstatat(dirFd, name, &followed, 0) != 0) {
            facts.type = EntryType::DanglingLink;
            return facts;
        }
    }
    facts.type = TypeOf(followed.st_mode);
    facts.size = static_cast<uint64_t>(followed.st_size);
    facts.mtime = followed.st_mtim.tv_sec;
    // Drops the file type bits and keeps setuid, setgid and sticky: 0100644 becomes 0644.
    facts.mode = followed.st_mode & 07777;
    facts.device = followed.st_dev;
    facts.inode = followed.st_ino;
    return facts;
}

} // namespace

FolderSource::FolderSource(std::string root, bool acrossLineEnds)
    : m_root(std::move(root)), m_acrossLineEnds(acrossLineEnds) {}

std::vector<Entry> FolderSource::List(const std::string& folder, int& error) const {
    error = 0;
    std::vector<Entry> entries;
    const platform::HeldDirectory held(m_root, HeldPath(folder), platform::HeldDirectory::Missing::Fail);
    // A second descriptor of the same folder, because fdopendir takes over the one it gets and
    // closedir closes it, while FactsAt still needs the held one during the loop.
    const int fd = held.Status() == platform::HeldDirectory::Opened
                       ? ::openat(held.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                       : -1;
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        // errno is read before close, which could overwrite it.
        error = held.Status() == platform::HeldDirectory::Opened ? errno : held.Error();
        if (fd >= 0) {
            ::close(fd);
        }
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // A name removed since readdir returned it has no facts and is left out, without making
        // the listing fail.
        if (std::optional<EntryFacts> facts = FactsAt(held.Descriptor(), name.c_str())) {
            entries.push_back({name, std::move(*facts)});
        }
    }
    ::closedir(dir);
    // readdir gives no fixed order. Names compare byte by byte whatever the locale, so "B" comes
    // before "a".
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::optional<EntryFacts> FolderSource::Facts(const std::string& path) const {
    const auto [folder, name] = SplitPath(path);
    const platform::HeldDirectory held(m_root, HeldPath(folder), platform::HeldDirectory::Missing::Fail);
    if (held.Status() != platform::HeldDirectory::Opened) {
        return std::nullopt;
    }
    return FactsAt(held.Descriptor(), name.c_str());
}

std::unique_ptr<ByteStream> FolderSource::Open(const std::string& path, int& error) const {
    const auto [folder, name] = SplitPath(path);
    const platform::HeldDirectory held(m_root, HeldPath(folder), platform::HeldDirectory::Missing::Fail);
    if (held.Status() != platform::HeldDirectory::Opened) {
        // A null stream must come with a nonzero error, since Trouble returns that value as it is
        // and 0 means readable.
        error = held.Error() != 0 ? held.Error() : ENOENT;
        return nullptr;
    }
    platform::PresentFile file(held.Descriptor(), name.c_str());
    if (!file.IsOpen()) {
        error = file.Error() != 0 ? file.Error() : ENOENT;
        return nullptr;
    }
    error = 0;
    return std::make_unique<platform::FileStream>(std::move(file));
}

int FolderSource::Trouble(const std::string& path) const {
    int error = 0;
    // The stream is dropped at once; the answer comes from opening the file, with no byte read.
    Open(path, error);
    return error;
}

std::optional<ContentDigest> FolderSource::DigestOf(const std::string& path, int& error) const {
    std::unique_ptr<ByteStream> stream = Open(path, error);
    if (stream == nullptr) {
        return std::nullopt;
    }
    // Open has left error at 0, and it changes only if a read fails.
    return DigestStream(*stream, m_acrossLineEnds, error);
}

} // namespace treesource
