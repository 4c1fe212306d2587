#pragma once

#include "treesource/ArchiveSource.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// A path that leads into an archive, as a run's root and an entry's relative path make
// it ("/tmp/app.tgz/lib/a.js"): the archive's own path and the member's path in its tree
// ("lib/a.js"), which may run on through archives within it ("dist/app.zip/lib/a.js"). Nothing when
// the path is a file of the disk or leads into no archive.
struct ArchivePath {
    std::string archive;
    std::string member;
};
std::optional<ArchivePath> SplitArchivePath(const std::string& path);

// The first level of memberPath that is a file of the archive (a nested archive the rest
// of the path runs on in), or nothing when none is.
std::optional<std::string> FileOnTheWay(const treesource::TreeSource& archive,
                                        const std::string& memberPath);

// A member's facts as the archive holds them (its link followed within the archive),
// read out of the archives within that its path runs through; nothing when there is no
// such member.
std::optional<treesource::EntryFacts> ArchiveMemberFacts(const ArchivePath& path);

// A member's bytes, streamed out of the archive into bytes: 0, or the errno of why it
// cannot be read.
int ReadArchiveMember(const ArchivePath& path, std::string& bytes);

// The bytes of a file of the disk (platform::ReadPresentFile) or of the member a path
// leads to; false when it cannot be read.
bool ReadFileOrMember(const std::string& path, std::string& bytes);

// Members of archives read one after another, as the tree patch reads a side of a run:
// each archive's facts read once, its members read on forward from one to the next
// (treesource::ArchiveCursor), so that members asked for in the archive's order, or told
// ahead with WillRead, cost one reading of it. One archive open at a time: in path order
// the members of one archive come together. Memory holds the facts, the member being read
// and what the cursor keeps ahead within its budget, never the whole archive.
class ArchiveMembers {
public:
    // The member will be read (once more for each call).
    void WillRead(const ArchivePath& path);
    // Reads the archive's facts now, keeping the members to be read, as the first Read of
    // one of its members would: so that two sides can be read at the same time.
    void Prepare(const std::string& archive) { SourceOf(archive); }
    std::optional<treesource::EntryFacts> Facts(const ArchivePath& path);
    // A member's bytes, whole: 0, or the errno of why it cannot be read.
    int Read(const ArchivePath& path, std::string& bytes);
    // Whether path is a folder of its tree: one of the disk or of an archive, or an
    // archive, which a path that runs through it compares as a folder.
    bool IsFolder(const std::string& path);
    // SplitArchivePath, without looking again into an archive it found before (opening a
    // zip reads its whole directory).
    std::optional<ArchivePath> Split(const std::string& path);

private:
    const treesource::ArchiveSource& SourceOf(const std::string& archive);

    std::string m_archive;
    std::unique_ptr<treesource::ArchiveSource> m_source;
    std::unique_ptr<treesource::ArchiveCursor> m_cursor;
    // The members to be read of the archives not yet opened.
    std::map<std::string, std::vector<std::string>> m_later;
    std::set<std::string> m_archives;      // found by Split
    std::set<std::string> m_innerArchives; // members found to be archives by IsFolder
};

} // namespace engine
