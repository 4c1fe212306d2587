#include "treesource/ArchiveCursor.h"

namespace treesource {

archive* ArchiveCursor::At(size_t index) {
    if (m_reader == nullptr || index < m_next) {
        m_reader = std::make_unique<ArchiveReader>(m_path);
        m_next = 0;
    }
    archive_entry* entry = nullptr;
    while (m_reader->Opened() && m_next <= index) {
        if (m_reader->Next(entry) != ARCHIVE_OK) {
            break;
        }
        ++m_next;
    }
    if (!m_reader->Opened() || m_next <= index) {
        // Broken before the member: the next call opens it again.
        m_reader.reset();
        return nullptr;
    }
    return m_reader->Get();
}

} // namespace treesource
