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

// The entries of one directory as a search read them ("." and ".." included), in the
// order of their name bytes, with their types as the directory gave them: what later
// searches of the same directory are answered from without reading it again.
class DirectoryListing {
public:
    struct Entry {
        uint32_t nameStart;
        uint32_t nameSize;
        unsigned char type; // a DT_ value, DT_UNKNOWN where the file system gives none
    };

    std::string_view NameOf(const Entry& entry) const {
        return std::string_view(m_names).substr(entry.nameStart, entry.nameSize);
    }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The entry of that name; null when the directory had none.
    const Entry* Find(std::string_view name) const;

    void Add(std::string_view name, unsigned char type);
    void Sort();
    void Clear();

private:
    std::string m_names; // one buffer: directories hold many short names
    std::vector<Entry> m_entries;
};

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
    // The same search answered from what an earlier search of the directory of
    // searchText read, the directory itself not read again.
    bool FindIn(const DirectoryListing& listing, const std::string& searchText);
    // The matching entries of the last search.
    const DirectoryListing& Found() const { return m_found; }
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
    // Takes in the search text; false when its pattern is empty.
    bool Start(const std::string& searchText);
    void ReadMatching(DIR* dir);
    // Follows the current entry (one stat, kept for IsDirectory and Target).
    void StatTarget() const;
    bool FindNamed(const std::string& name);

    std::string m_prefix;  // the directory part, with its "/" ("" for the current one)
    std::string m_pattern; // the last component
    // The matching entries, read at once and sorted; m_next is the one FindNextFile
    // steps to.
    DirectoryListing m_found;
    size_t m_next = 0;
    std::string m_name;
    unsigned char m_type = DT_UNKNOWN;
    mutable int m_isDirectory = -1; // -1 while not yet asked of the file system
    mutable std::optional<FileId> m_target;
    std::optional<FileId> m_searched;
    int m_error = 0;
};

} // namespace platform
