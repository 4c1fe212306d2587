#pragma once

#include "treesource/ArchiveReader.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace treesource {

// One archive read forward, member after member, as a compressed tar can only be read:
// a member after the last one reached is read on from there, and only one at or before it
// opens the archive again from its start.
class ArchiveCursor {
public:
    explicit ArchiveCursor(std::string path) : m_path(std::move(path)) {}

    // The reader at the start of the bytes of the member at index (its place in the
    // archive's order); null when the archive ends or breaks before it.
    archive* At(size_t index);

private:
    std::string m_path;
    std::unique_ptr<ArchiveReader> m_reader;
    size_t m_next = 0; // the index of the header the reader gives next
};

} // namespace treesource
