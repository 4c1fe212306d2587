#pragma once

#include "engine/Side.h"

#include <string>

namespace engine {

// What an entry is that the groups of a run do not list: a folder one tree lacks, or an
// entry that is no file to compare.
enum class OddType {
    Directory,    // a folder that the other tree lacks (the topmost of such a branch)
    DanglingLink, // a symbolic link that leads nowhere
    LinkLoop,     // a link to a folder above it, never entered
    Fifo,
    Socket,
    Device,
    DuplicateMember, // a name more than one member of an archive has (the last one stands)
};

// One such entry: its tree (new or old), its relative path (/sub/name) and what it is.
struct OddEntry {
    Side side;
    std::string relPath;
    OddType type;

    bool operator==(const OddEntry&) const = default;
};

} // namespace engine
