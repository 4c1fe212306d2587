#pragma once

#include "treesource/ArchiveReader.h"
#include "treesource/TreeSource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace treesource {

// The bytes of the member a reader stands at, up to limit; error EFBIG past it.
class MemberStream : public ByteStream {
public:
    MemberStream(archive* reader, uint64_t limit) : m_reader(reader), m_limit(limit) {}
    ssize_t Read(void* buffer, size_t size) override;
    int Error() const override { return m_error; }
    // Whether the archive cannot be read on after the error.
    bool Fatal() const { return m_fatal; }

private:
    archive* m_reader;
    uint64_t m_limit;
    uint64_t m_read = 0;
    int m_error = 0;
    bool m_fatal = false;
};

// One archive read forward, member after member, as a compressed tar can only be read:
// a member after the last one reached is read on from there, and only one at or before it
// opens the archive again from its start. Members asked for ahead (Want) that it passes
// on its way to another are kept, up to a budget, so that a reader asking for members in
// another order than the archive's still reads it once.
class ArchiveCursor {
public:
    // Kept ahead at most: whatever the archive's size, memory holds no more than this
    // besides the member being read.
    static constexpr uint64_t kKeptBudget = uint64_t(64) << 20;

    using Opener = std::function<std::unique_ptr<ArchiveReader>()>;
    // open gives a reader at the archive's start (of the disk, or out of an outer one).
    ArchiveCursor(Opener open, uint64_t memberLimit)
        : m_open(std::move(open)), m_limit(memberLimit) {}

    // The member at index (its place in the archive's order) will be read later, once
    // more for each call; size is what its header says.
    void Want(size_t index, uint64_t size);
    // The bytes of the member at index, read already, kept for its reads (Want).
    void Keep(size_t index, std::string bytes);
    // The bytes of the member at index, whole: 0, or the errno of why they cannot be read.
    int Read(size_t index, std::string& bytes);
    // The reader at the start of the bytes of the member at index; null when the archive
    // ends or breaks before it.
    archive* At(size_t index);

private:
    struct Wanted {
        uint64_t size = 0;
        unsigned reads = 0; // how many reads are still to come
        bool kept = false;
        std::string bytes;
    };
    void KeepPassed(size_t index);

    Opener m_open;
    uint64_t m_limit;
    std::unique_ptr<ArchiveReader> m_reader;
    size_t m_next = 0; // the index of the header the reader gives next
    std::map<size_t, Wanted> m_wanted;
    uint64_t m_keptBytes = 0;
};

// A member's bytes from a stream, whole: 0, or the stream's error.
int ReadWholeStream(ByteStream& stream, std::string& bytes);
// A file's bytes, whole, as the tree opens it: 0, or why it cannot be read.
int ReadWholeFile(const TreeSource& tree, const std::string& path, std::string& bytes);

} // namespace treesource
