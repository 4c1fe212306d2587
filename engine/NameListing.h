#pragma once

#include "platform/FileFind.h"

#include <string>
#include <string_view>

namespace engine {

// The names of one directory and their types as the directory gives them, so that a pass
// learns whether a name is on a side, and whether it is a plain file, without opening
// anything there: what the scan read of it, else read once when asked.
class NameListing {
public:
    // What the listing says of a name. Unsure: a link, a type the file system does not
    // give, or a directory that could not be read: only opening the name tells.
    enum class Kind : unsigned char { Absent, File, NoFile, Unsure };

    // The listing of the directory at path, read now; every name is Absent when it is not
    // there.
    explicit NameListing(const std::string& directory);
    // What a scan read of a directory, kept by its node, which outlives the listing.
    explicit NameListing(const platform::DirectoryListing& scanned);
    // A directory known not to be there: every name is Absent.
    struct Lacking {};
    explicit NameListing(Lacking);
    NameListing(const NameListing&) = delete;
    NameListing& operator=(const NameListing&) = delete;

    // What a directory's type for an entry (a DT_ value) says.
    static Kind KindOf(unsigned char type);

    Kind Find(std::string_view name) const;

private:
    platform::DirectoryListing m_read;
    const platform::DirectoryListing* m_listing = nullptr; // m_read or the scan's
    bool m_known = false; // listed, or known not to be there
};

} // namespace engine
