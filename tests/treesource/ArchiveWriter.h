#pragma once

#include <archive.h>

#include <string>
#include <vector>

// One member of an archive a test writes: its name as stored, its bytes, and for a link
// the target it names.
struct TestMember {
    std::string name;
    std::string bytes;
    std::string symlink;
    bool folder = false;
};

// The kinds of archive the tests write through libarchive: a format and a filter.
struct ArchiveKind {
    const char* label;
    int format; // ARCHIVE_FORMAT_*
    int filter; // ARCHIVE_FILTER_*
};

// Writes the members to path in that kind.
void WriteArchive(const std::string& path, const ArchiveKind& kind,
                  const std::vector<TestMember>& members);

// The members for the files, links and folders below a folder of the disk, named below
// top ("top/sub/a.c"; directly when top is empty), in the order of their name bytes.
std::vector<TestMember> MembersOf(const std::string& folder, const std::string& top);
