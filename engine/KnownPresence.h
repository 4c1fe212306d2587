#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Which files of the run opened, as Pass 2 found out, so that Pass 3 need not open
// them again: Pass 2 opens every file it finds in the new tree and, when that opens, its
// counterpart in the old tree, which settles Pass 3 for all files of both trees.
//
// Kept per directory (a passes visits the files of one directory together), so a look-up
// is a binary search in a small sorted list rather than a probe of one huge table.
class KnownPresence {
public:
    // Unreadable: there, but it could not be opened (its trouble is noted already).
    enum class Fact : unsigned char { Unknown, Present, Absent, Unreadable };
    struct Facts {
        Fact newFile = Fact::Unknown;
        Fact oldFile = Fact::Unknown;
    };

    // directory is the relative path prefix (/sub/), name the file name.
    void Record(std::string_view directory, std::string_view name, Facts facts);
    Facts Lookup(std::string_view directory, std::string_view name);

private:
    struct Directory {
        std::vector<std::pair<std::string, Facts>> entries;
        bool sorted = false;
    };

    Directory* Find(std::string_view directory, bool create);

    std::unordered_map<std::string, Directory> m_directories;
    std::string m_lastName; // the directory Find gave last, and what it gave
    Directory* m_last = nullptr;
};

} // namespace engine
