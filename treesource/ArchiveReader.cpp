/*
 * Opens an archive from a path or a ByteStream through libarchive and steps through its member
 * headers. The constructors set up a handle and record in m_opened whether the open worked; for a
 * stream, libarchive pulls blocks through ReadStream. Next folds libarchive's statuses into three,
 * and HoldsArchive uses both steps to probe a stream.
 */
#include "treesource/ArchiveReader.h"

#include "treesource/TreeSource.h"

namespace treesource {

namespace {

constexpr size_t kBlock = 64 * 1024;

archive* NewReader() {
    archive* reader = archive_read_new();
    archive_read_support_filter_all(reader);
    // Every kind libarchive reads but mtree: an mtree text names files of the disk to read
    // its members from, and ordinary text passes for one.
    for (const auto support :
         {archive_read_support_format_7zip, archive_read_support_format_ar,
          archive_read_support_format_cab, archive_read_support_format_cpio,
          archive_read_support_format_empty, archive_read_support_format_iso9660,
          archive_read_support_format_lha, archive_read_support_format_rar,
          archive_read_support_format_rar5, archive_read_support_format_tar,
          archive_read_support_format_warc, archive_read_support_format_xar,
          archive_read_support_format_zip}) {
        support(reader);
    }
    return reader;
}

} // namespace

ArchiveReader::ArchiveReader(const std::string& path) : m_archive(NewReader()) {
    m_opened = archive_read_open_filename(m_archive, path.c_str(), kBlock) == ARCHIVE_OK;
}

ArchiveReader::ArchiveReader(ByteStream& stream)
    : m_stream(&stream), m_buffer(std::make_unique_for_overwrite<char[]>(kBlock)),
      m_archive(NewReader()) {
    // libarchive keeps this as the callback's data and may read while opening, so m_stream and
    // m_buffer must be set by now and the object must stay at one address.
    m_opened = archive_read_open(m_archive, this, nullptr, &ArchiveReader::ReadStream, nullptr) ==
               ARCHIVE_OK;
}

ArchiveReader::ArchiveReader(std::unique_ptr<ByteStream> stream) : ArchiveReader(*stream) {
    // Moving the pointer leaves the stream where it is, so the m_stream set by the other
    // constructor still points at it.
    m_owned = std::move(stream);
}

ArchiveReader::~ArchiveReader() {
    archive_read_free(m_archive);
}

la_ssize_t ArchiveReader::ReadStream(archive*, void* self, const void** buffer) {
    auto* owner = static_cast<ArchiveReader*>(self);
    *buffer = owner->m_buffer.get();
    return owner->m_stream->Read(owner->m_buffer.get(), kBlock);
}

int ArchiveReader::Next(archive_entry*& entry) {
    for (int retries = 0;; ++retries) {
        const int status = archive_read_next_header(m_archive, &entry);
        if (status == ARCHIVE_OK || status == ARCHIVE_WARN) {
            return ARCHIVE_OK;
        }
        if (status == ARCHIVE_EOF) {
            return ARCHIVE_EOF;
        }
        // The tenth ARCHIVE_RETRY in a row, at retries 9, ends as fatal; ARCHIVE_FAILED does so at
        // once.
        if (status != ARCHIVE_RETRY || retries > 8) {
            return ARCHIVE_FATAL;
        }
    }
}

std::string ArchiveReader::ErrorText() const {
    const char* text = archive_error_string(m_archive);
    return text != nullptr ? text : std::string();
}

bool HoldsArchive(ByteStream& stream) {
    ArchiveReader reader(stream);
    archive_entry* entry = nullptr;
    // ARCHIVE_EOF passes, so an archive without members counts; zero bytes open too, as the empty
    // format, hence the last test.
    return reader.Opened() && reader.Next(entry) != ARCHIVE_FATAL &&
           archive_format(reader.Get()) != ARCHIVE_FORMAT_EMPTY;
}

} // namespace treesource
