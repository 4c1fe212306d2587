#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names of one directory and their types as the directory gives them, read once,
// so that a pass learns whether a name is on a side, and whether it is a plain file,
// without opening anything there.
class NameListing {
public:
    // What the listing says of a name. Unsure: a link, a type the file system does not
    // give, or a directory that could not be read: only opening the name tells.
    enum class Kind : unsigned char { Absent, File, NoFile, Unsure };

    // The listing of the directory at path; every name is Absent when it is not there.
    explicit NameListing(const std::string& directory);

    // What a directory's type for an entry (a DT_ value) says.
    static Kind KindOf(unsigned char type);

    Kind Find(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        Kind kind;
    };

    std::vector<Entry> m_entries; // in the order of their name bytes
    bool m_read = false; // or known not to be there
};

} // namespace engine
