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

int ReadArchiveMember(const ArchivePath& path, std::string& bytes) {
    treesource::ArchiveCursor cursor(path.archive);
    return treesource::ArchiveSource(path.archive, {.digests = false})
        .ReadWhole(path.member, cursor, bytes);
}

std::optional<treesource::EntryFacts> ArchiveMembers::Facts(const ArchivePath& path) {
    return SourceOf(path.archive).Facts(path.member);
}

int ArchiveMembers::Read(const ArchivePath& path, std::string& bytes) {
    return SourceOf(path.archive).ReadWhole(path.member, *m_cursor, bytes);
}

bool ArchiveMembers::IsFolder(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) == 0) {
        return S_ISDIR(status.st_mode) || treesource::IsArchive(path);
    }
    const std::optional<ArchivePath> member = SplitArchivePath(path);
    const std::optional<treesource::EntryFacts> facts =
        member ? Facts(*member) : std::nullopt;
    return facts && facts->type == treesource::EntryType::Folder;
}

const treesource::ArchiveSource& ArchiveMembers::SourceOf(const std::string& archive) {
    if (m_source == nullptr || archive != m_archive) {
        m_source.reset();
        m_source = std::make_unique<treesource::ArchiveSource>(archive,
                                                               treesource::ArchiveSource::Options{
                                                                   .digests = false});
        m_cursor = std::make_unique<treesource::ArchiveCursor>(archive);
        m_archive = archive;
    }
    return *m_source;
}

} // namespace engine
