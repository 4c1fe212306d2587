#include "engine/NameListing.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>

namespace engine {

NameListing::Kind NameListing::KindOf(unsigned char type) {
    switch (type) {
    case DT_REG:
        return NameListing::Kind::File;
    case DT_LNK:
    case DT_UNKNOWN:
        return NameListing::Kind::Unsure;
    default: // a folder, a FIFO, a socket, a device: never a file to compare
        return NameListing::Kind::NoFile;
    }
}

NameListing::NameListing(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        m_read = errno == ENOENT || errno == ENOTDIR; // no file below it can open
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        m_entries.push_back({entry->d_name, KindOf(entry->d_type)});
    }
    ::closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    m_read = true;
}

NameListing::Kind NameListing::Find(std::string_view name) const {
    if (!m_read) {
        return Kind::Unsure;
    }
    const auto found = std::lower_bound(
        m_entries.begin(), m_entries.end(), name,
        [](const Entry& entry, std::string_view wanted) { return entry.name < wanted; });
    return found != m_entries.end() && found->name == name ? found->kind : Kind::Absent;
}

} // namespace engine
