#pragma once

#include "treesource/TreeSource.h"

#include <memory>
#include <optional>
#include <string>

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

// A member's facts as the archive holds them (its link followed within the archive),
// read out of the archives within that its path runs through; nothing when there is no
// such member.
std::optional<treesource::EntryFacts> ArchiveMemberFacts(const ArchivePath& path);

// A stream read to its end into bytes: 0, or the errno of the read that failed.
int ReadWhole(treesource::ByteStream& stream, std::string& bytes);

// A member's bytes, streamed out of the archive into bytes: 0, or the errno of why it
// cannot be read.
int ReadArchiveMember(const ArchivePath& path, std::string& bytes);

// The bytes of a file of the disk (platform::ReadPresentFile) or of the member a path
// leads to; false when it cannot be read.
bool ReadFileOrMember(const std::string& path, std::string& bytes);

} // namespace engine
