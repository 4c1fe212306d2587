#include "engine/ArchiveMember.h"

#include "treesource/ArchiveSource.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>

namespace engine {

std::optional<ArchivePath> SplitArchivePath(const std::string& path) {
    struct stat status;
    // Only a path that runs through a file can lead into an archive.
    if (::lstat(path.c_str(), &status) == 0 || errno != ENOTDIR) {
        return std::nullopt;
    }
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (::stat(prefix.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
            continue;
        }
        if (!treesource::IsArchive(prefix)) {
            return std::nullopt;
        }
        return ArchivePath{prefix, path.substr(slash + 1)};
    }
    return std::nullopt;
}

std::optional<treesource::EntryFacts> ArchiveMemberFacts(const ArchivePath& path) {
    return treesource::ArchiveSource(path.archive, {.digests = false}).Facts(path.member);
}

std::unique_ptr<treesource::ByteStream> OpenArchiveMember(const ArchivePath& path, int& error) {
    return treesource::ArchiveSource(path.archive, {.digests = false}).Open(path.member, error);
}

int ReadWhole(treesource::ByteStream& stream, std::string& bytes) {
    bytes.clear();
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = stream.Read(block, sizeof block);
        if (got < 0) {
            return stream.Error();
        }
        if (got == 0) {
            return 0;
        }
        bytes.append(block, static_cast<size_t>(got));
    }
}

int ReadArchiveMember(const ArchivePath& path, std::string& bytes) {
    int error = 0;
    std::unique_ptr<treesource::ByteStream> stream = OpenArchiveMember(path, error);
    return stream == nullptr ? error : ReadWhole(*stream, bytes);
}

} // namespace engine
