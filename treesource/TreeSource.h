#pragma once

#include "treesource/ContentDigest.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace treesource {

// What an entry of a tree is: a file to compare, a folder, a symbolic link that leads to
// no file or folder of its tree, or something else (a FIFO, a socket, a device).
enum class EntryType { File, Folder, DanglingLink, Fifo, Socket, Device };

// The facts of an entry as its tree holds them; links are followed within the tree.
struct EntryFacts {
    EntryType type = EntryType::File;
    uint64_t size = 0;
    int64_t mtime = 0;   // seconds since the epoch
    uint32_t mode = 0;   // the permission bits
    bool isLink = false; // reached through a symbolic link (linkTarget is what it says)
    std::string linkTarget;
    // What tells a folder of a disk from another, to find link loops; 0 in an archive.
    uint64_t device = 0;
    uint64_t inode = 0;
};

struct Entry {
    std::string name;
    EntryFacts facts;
};


// A tree read alike whether it is a folder of the disk or an archive. Paths are relative,
// without a leading "/": "" is the root, "lib/a.js" a file in it. Read only.
class TreeSource {
public:
    virtual ~TreeSource() = default;
    // The entries of a folder in the order of their name bytes; error is the errno when
    // the folder cannot be listed (0 otherwise).
    virtual std::vector<Entry> List(const std::string& folder, int& error) const = 0;
    // An entry's facts, nothing when the tree has no entry of that path.
    virtual std::optional<EntryFacts> Facts(const std::string& path) const = 0;
    // The bytes of a file; null with error set when it cannot be read.
    virtual std::unique_ptr<ByteStream> Open(const std::string& path, int& error) const = 0;
    // Why a file cannot be read (errno), 0 when it can.
    virtual int Trouble(const std::string& path) const = 0;
    // The digest of a file's bytes (with acrossLineEnds, also of its text without the CRs
    // of its CR LF line ends); nothing with error set when it cannot be read.
    virtual std::optional<ContentDigest> DigestOf(const std::string& path, int& error) const = 0;
};

} // namespace treesource
