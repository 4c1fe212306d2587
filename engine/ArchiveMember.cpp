#include "engine/ArchiveMember.h"

#include "engine/SourceComparison.h"
#include "platform/TextFile.h"
#include "treesource/ArchiveSource.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <vector>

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

namespace {

const treesource::ArchiveSource::Options kFactsOnly{.digests = false};

// The archives a member's path runs through, each opened out of the one before (an
// archive within an archive), and the member's path in the last.
struct OpenedMember {
    std::vector<std::unique_ptr<treesource::ArchiveSource>> archives;
    std::string member;
};

// Where a path of an archive's tree runs through a file of it (an archive within it): the
// length of that part; 0 when it runs through none.
size_t InnerArchiveLength(const treesource::ArchiveSource& archive, const std::string& path) {
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::optional<treesource::EntryFacts> facts = archive.Facts(path.substr(0, slash));
        if (!facts || facts->type != treesource::EntryType::Folder) {
            return facts && facts->type == treesource::EntryType::File ? slash : 0;
        }
    }
    return 0;
}

OpenedMember OpenMember(const ArchivePath& path) {
    OpenedMember opened;
    opened.archives.push_back(
        std::make_unique<treesource::ArchiveSource>(path.archive, kFactsOnly));
    opened.member = path.member;
    while (opened.archives.size() < kMostArchiveDepth &&
           !opened.archives.back()->Facts(opened.member)) {
        const treesource::ArchiveSource& outer = *opened.archives.back();
        const size_t length = InnerArchiveLength(outer, opened.member);
        if (length == 0) {
            break;
        }
        opened.archives.push_back(std::make_unique<treesource::ArchiveSource>(
            outer, opened.member.substr(0, length), kFactsOnly));
        opened.member.erase(0, length + 1);
    }
    return opened;
}

} // namespace

std::optional<treesource::EntryFacts> ArchiveMemberFacts(const ArchivePath& path) {
    const OpenedMember opened = OpenMember(path);
    return opened.archives.back()->Facts(opened.member);
}

int ReadArchiveMember(const ArchivePath& path, std::string& bytes) {
    const OpenedMember opened = OpenMember(path);
    int error = 0;
    std::unique_ptr<treesource::ByteStream> stream =
        opened.archives.back()->Open(opened.member, error);
    return stream == nullptr ? error : ReadWhole(*stream, bytes);
}

bool ReadFileOrMember(const std::string& path, std::string& bytes) {
    const std::optional<ArchivePath> member = SplitArchivePath(path);
    return member ? ReadArchiveMember(*member, bytes) == 0
                  : platform::ReadPresentFile(path, bytes);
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

} // namespace engine
