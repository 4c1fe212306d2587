/*
 * Turns a path that runs on through an archive into an archive and a member, and answers for that
 * member's facts and bytes. The free functions open the archives afresh on each call, following
 * nested ones level by level through OpenMember. ArchiveMembers instead holds one open source with
 * its cursor and replaces both in SourceOf when another archive is asked for. Reads announced
 * before an archive is open wait in m_later until SourceOf passes them on. A member the open
 * source does not know falls back to the free functions, which look inside nested archives.
 */
#include "engine/ArchiveMember.h"

#include "engine/SourceComparison.h"
#include "platform/TextFile.h"
#include "treesource/ArchiveReader.h"
#include "treesource/ArchiveSource.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <set>
#include <vector>

namespace engine {

std::optional<ArchivePath> SplitArchivePath(const std::string& path) {
    // A path that exists, or is merely missing (ENOENT), ends here; ENOTDIR means that some level
    // before the last is not a folder.
    struct stat status;
    // Only a path that runs through a file can lead into an archive.
    if (::lstat(path.c_str(), &status) == 0 || errno != ENOTDIR) {
        return std::nullopt;
    }
    // The search starts at 1 so that the leading "/" gives no empty prefix:
    // "/tmp/app.tgz/lib/a.js" tries "/tmp", then "/tmp/app.tgz".
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (::stat(prefix.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
            continue;
        }
        // The first level that is not a folder decides, since the disk has nothing below it.
        if (!treesource::IsArchive(prefix)) {
            return std::nullopt;
        }
        return ArchivePath{prefix, path.substr(slash + 1)};
    }
    return std::nullopt;
}

std::optional<std::string> FileOnTheWay(const treesource::TreeSource& archive,
                                        const std::string& memberPath) {
    // Only levels before a slash are looked up, so a memberPath that itself names a file yields
    // nothing.
    for (size_t slash = memberPath.find('/'); slash != std::string::npos;
         slash = memberPath.find('/', slash + 1)) {
        const std::optional<treesource::EntryFacts> level =
            archive.Facts(memberPath.substr(0, slash));
        if (level && level->type == treesource::EntryType::File) {
            return memberPath.substr(0, slash);
        }
    }
    return std::nullopt;
}

namespace {

const treesource::ArchiveSource::Options kFactsOnly{.digests = false};

// The archives a member's path runs through, each opened out of the one before (an
// archive within an archive), and the member's path in the last.
struct OpenedMember {
    std::vector<std::unique_ptr<treesource::ArchiveSource>> archives;
    // Relative to archives.back(), not to the outermost archive.
    std::string member;
};

OpenedMember OpenMember(const ArchivePath& path) {
    OpenedMember opened;
    opened.archives.push_back(
        std::make_unique<treesource::ArchiveSource>(path.archive, kFactsOnly));
    opened.member = path.member;
    // Ends when the innermost archive knows the member, when no file lies on the way, or at the
    // depth limit; in the last two cases the member may be unknown to the last archive.
    while (opened.archives.size() < kMostArchiveDepth &&
           !opened.archives.back()->Facts(opened.member)) {
        // Refers to the source itself, not to its slot in the vector, so it stays valid when
        // push_back moves the pointers.
        const treesource::ArchiveSource& outer = *opened.archives.back();
        const std::optional<std::string> inner = FileOnTheWay(outer, opened.member);
        if (!inner) {
            break;
        }
        opened.archives.push_back(
            std::make_unique<treesource::ArchiveSource>(outer, *inner, kFactsOnly));
        // Drops the inner archive's name and its slash: "dist/app.zip/lib/a.js" loses 12 + 1
        // characters and leaves "lib/a.js".
        opened.member.erase(0, inner->size() + 1);
    }
    return opened;
}

// Whether a member is an archive libarchive reads.
bool IsArchiveFile(const ArchivePath& path) {
    const OpenedMember opened = OpenMember(path);
    int error = 0;
    const std::unique_ptr<treesource::ByteStream> stream =
        opened.archives.back()->Open(opened.member, error);
    return stream != nullptr && treesource::HoldsArchive(*stream);
}

} // namespace

std::optional<treesource::EntryFacts> ArchiveMemberFacts(const ArchivePath& path) {
    const OpenedMember opened = OpenMember(path);
    return opened.archives.back()->Facts(opened.member);
}

int ReadArchiveMember(const ArchivePath& path, std::string& bytes) {
    const OpenedMember opened = OpenMember(path);
    treesource::ArchiveCursor cursor = opened.archives.back()->Cursor();
    return opened.archives.back()->ReadWhole(opened.member, cursor, bytes);
}

bool ReadFileOrMember(const std::string& path, std::string& bytes) {
    const std::optional<ArchivePath> member = SplitArchivePath(path);
    return member ? ReadArchiveMember(*member, bytes) == 0
                  : platform::ReadPresentFile(path, bytes);
}

std::optional<treesource::EntryFacts> ArchiveMembers::Facts(const ArchivePath& path) {
    const std::optional<treesource::EntryFacts> facts = SourceOf(path.archive).Facts(path.member);
    // The fallback opens the archive again and keeps nothing, so each lookup of a nested or absent
    // member pays for it.
    return facts ? facts : ArchiveMemberFacts(path);
}

void ArchiveMembers::WillRead(const ArchivePath& path) {
    if (path.archive == m_archive && m_source != nullptr) {
        m_source->WillRead(path.member, *m_cursor);
    } else {
        // Repeated members stay repeated here, as each call stands for one read.
        m_later[path.archive].push_back(path.member);
    }
}

int ArchiveMembers::Read(const ArchivePath& path, std::string& bytes) {
    const treesource::ArchiveSource& source = SourceOf(path.archive);
    return source.Facts(path.member) ? source.ReadWhole(path.member, *m_cursor, bytes)
                                     : ReadArchiveMember(path, bytes);
}

std::optional<ArchivePath> ArchiveMembers::Split(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // A known archive is matched by its text alone, without asking the disk; paths that lead
        // into none are not remembered and are looked at again.
        if (m_archives.count(path.substr(0, slash)) > 0) {
            return ArchivePath{path.substr(0, slash), path.substr(slash + 1)};
        }
    }
    std::optional<ArchivePath> split = SplitArchivePath(path);
    if (split) {
        m_archives.insert(split->archive);
    }
    return split;
}

bool ArchiveMembers::IsFolder(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) == 0) {
        // The set is asked before IsArchive, which would have to look into the file.
        return S_ISDIR(status.st_mode) || m_archives.count(path) > 0 ||
               treesource::IsArchive(path);
    }
    if (m_innerArchives.count(path) > 0) {
        return true;
    }
    const std::optional<ArchivePath> member = Split(path);
    const std::optional<treesource::EntryFacts> facts =
        member ? Facts(*member) : std::nullopt;
    // Facts are there only when member is, so it can be dereferenced here.
    if (facts && facts->type == treesource::EntryType::File && IsArchiveFile(*member)) {
        m_innerArchives.insert(path);
        return true;
    }
    return facts && facts->type == treesource::EntryType::Folder;
}

const treesource::ArchiveSource& ArchiveMembers::SourceOf(const std::string& archive) {
    if (m_source == nullptr || archive != m_archive) {
        // Frees the old source before the next is built, which ends any reference SourceOf
        // returned for it. Should building fail, the null m_source makes the next call start over.
        m_source.reset();
        // The members to read are kept as the facts are read, where the budget allows:
        // one reading of the archive for both.
        const auto later = m_later.find(archive);
        // The set folds duplicates, since keeping needs each name once; the vector still holds the
        // count for the WillRead calls below.
        const std::set<std::string> keep =
            later != m_later.end() ? std::set<std::string>(later->second.begin(),
                                                           later->second.end())
                                   : std::set<std::string>();
        m_source = std::make_unique<treesource::ArchiveSource>(
            archive, treesource::ArchiveSource::Options{.digests = false, .keep = &keep});
        m_cursor = std::make_unique<treesource::ArchiveCursor>(m_source->TakeCursor());
        m_archive = archive;
        if (later != m_later.end()) {
            for (const std::string& member : later->second) {
                m_source->WillRead(member, *m_cursor);
            }
            // Erased only after the loop, which reads through this iterator; a later reopening
            // then does not announce the same reads twice.
            m_later.erase(later);
        }
    }
    return *m_source;
}

} // namespace engine
