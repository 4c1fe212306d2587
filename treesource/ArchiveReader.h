#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace treesource {

// A libarchive reader of every kind it knows, on the file at path, closed when it goes.
// Open() false when the file is no archive it can read.
class ArchiveReader {
public:
    explicit ArchiveReader(const std::string& path);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    bool Opened() const { return m_opened; }
    archive* Get() const { return m_archive; }
    // The next member's header: ARCHIVE_OK (warnings taken as such), ARCHIVE_EOF, or
    // ARCHIVE_FATAL when the archive cannot be read on.
    int Next(archive_entry*& entry);
    std::string ErrorText() const;

private:
    archive* m_archive;
    bool m_opened = false;
};

} // namespace treesource
