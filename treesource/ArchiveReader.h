#pragma once

#include "platform/ByteStream.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <string>

namespace treesource {

using platform::ByteStream;

// A libarchive reader of every kind it knows, closed when it goes. Opened() false when
// the bytes are no archive it can read.
class ArchiveReader {
public:
    // On the file at path (which it may seek in).
    explicit ArchiveReader(const std::string& path);
    // On the bytes of a stream, from where it stands, never seeking: an archive within an
    // archive is read so. The stream must outlive the reader.
    explicit ArchiveReader(ByteStream& stream);
    // The same on a stream it owns.
    explicit ArchiveReader(std::unique_ptr<ByteStream> stream);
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
    static la_ssize_t ReadStream(archive*, void* self, const void** buffer);

    std::unique_ptr<ByteStream> m_owned;
    ByteStream* m_stream = nullptr;
    std::unique_ptr<char[]> m_buffer;
    archive* m_archive;
    bool m_opened = false;
};

// Whether the stream's bytes are an archive libarchive reads (an empty stream is none);
// it reads only as far as the first member's header.
bool HoldsArchive(ByteStream& stream);

} // namespace treesource
