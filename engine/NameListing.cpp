/*
 * Tells from one listing of a folder whether a name in it is a file, no file, absent or unsure.
 */
#include "engine/NameListing.h"

#include <dirent.h>

#include <cerrno>

namespace engine {

NameListing::Kind NameListing::KindOf(unsigned char type) {
    switch (type) {
    case DT_REG:
        return NameListing::Kind::File;
    case DT_LNK:
    case DT_UNKNOWN:
        // The entry alone does not tell what a link leads to, and some file systems report no
        // type.
        return NameListing::Kind::Unsure;
    default: // a folder, a FIFO, a socket, a device: never a file to compare
        return NameListing::Kind::NoFile;
    }
}

NameListing::NameListing(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        // Other errors, such as EACCES, leave every name Unsure.
        m_known = errno == ENOENT || errno == ENOTDIR; // no file below it can open
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        m_read.Add(entry->d_name, entry->d_type);
    }
    ::closedir(dir);
    m_read.Sort();
    m_listing = &m_read;
    m_known = true;
}

// Only a pointer is kept, so scanned must outlive this object.
NameListing::NameListing(const platform::DirectoryListing& scanned)
    : m_listing(&scanned), m_known(true) {}

NameListing::NameListing(Lacking) : m_known(true) {}

NameListing::Kind NameListing::Find(std::string_view name) const {
    // Checked first, as a folder that could not be listed would otherwise make its names Absent.
    if (!m_known) {
        return Kind::Unsure;
    }
    const platform::DirectoryListing::Entry* entry =
        m_listing != nullptr ? m_listing->Find(name) : nullptr;
    return entry != nullptr ? KindOf(entry->type) : Kind::Absent;
}

} // namespace engine
