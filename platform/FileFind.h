#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What tells one directory from another, whatever path leads to it.
struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

// The match of one name against the pattern of a search (see FileFind).
bool MatchesPattern(std::string_view pattern, std::string_view name);

// A directory search on a search text such as "dir/sub/*.c": the last component is the
// pattern ("*" any run of characters, "?" one character, every other byte itself,
// case-sensitive), the part before the last "/" the directory searched. A pattern
// without wildcards yields at most the entry it names; a text ending in "/" yields
// nothing. Entries come in the order of their name bytes, "." and ".." included, so
// that the same tree gives the same order on every file system.
//
// Use: for (bool more = find.FindFile(text); more;) { more = find.FindNextFile(); ... }
class FileFind {
public:
    FileFind() = default;
    ~FileFind();
    FileFind(const FileFind&) = delete;
    FileFind& operator=(const FileFind&) = delete;

    // Starts a search; false when nothing matches.
    bool FindFile(const std::string& searchText);
    // Why the directory of the last search with wildcards could not be read (errno), or
    // 0 when it could.
    int Error() const { return m_error; }
    // Steps to the next entry; true when yet another one follows.
    bool FindNextFile();
    // The name of the current entry (its last component only).
    const std::string& GetFileName() const { return m_name; }
    // True for a directory, also behind a symbolic link.
    bool IsDirectory() const;
    // The current entry's type as the directory gave it (a DT_ value, DT_UNKNOWN where the
    // file system gives none), links not followed.
    unsigned char Type() const { return m_type; }
    // True when the current entry is a symbolic link (whatever it leads to).
    bool IsLink() const;
    // The directory being searched, known from FindFile until the search ends; nothing
    // for a search of one named entry.
    std::optional<FileId> SearchedDirectory() const { return m_searched; }
    // What the current entry leads to, links followed; nothing when that is not there.
    std::optional<FileId> Target() const;
    void Close();

private:
    // A matching entry: its name in m_names, and its type as the directory gave it.
    struct Entry {
        uint32_t nameStart;
        uint32_t nameSize;
        unsigned char type;
    };

    void ReadMatching(DIR* dir);
    std::string_view NameOf(const Entry& entry) const {
        return std::string_view(m_names).substr(entry.nameStart, entry.nameSize);
    }
    // Follows the current entry (one stat, kept for IsDirectory and Target).
    void StatTarget() const;
    bool FindNamed(const std::string& name);

    std::string m_prefix;  // the directory part, with its "/" ("" for the current one)
    std::string m_pattern; // the last component
    // The matching entries, read at once and sorted; m_next is the one FindNextFile
    // steps to.
    std::string m_names;
    std::vector<Entry> m_entries;
    size_t m_next = 0;
    std::string m_name;
    unsigned char m_type = DT_UNKNOWN;
    mutable int m_isDirectory = -1; // -1 while not yet asked of the file system
    mutable std::optional<FileId> m_target;
    std::optional<FileId> m_searched;
    int m_error = 0;
};

} // namespace platform
