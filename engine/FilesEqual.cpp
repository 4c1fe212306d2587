#include "engine/FilesEqual.h"

#include <cerrno>
#include <cstring>

namespace {

// Larger than the classic 4096-byte block to save system calls; the answer depends only
// on the bytes, so the block size cannot change it.
constexpr size_t kBlockBytes = 64 * 1024;

// A file being read block by block. end is where the file ended when it was opened (0
// when not known): once that many bytes have come, the read that would only confirm the
// end is left out. 0 never counts, as files of special file systems show size 0 and
// still have bytes.
struct BlockReader {
    platform::PresentFile& file;
    off_t end;
    off_t position = 0;

    // Fills the buffer as far as the file allows: the count (short only at the end), or
    // -1 when a read fails, also after part of the block was read (its errno in error).
    ssize_t Read(char* buffer, int& error) {
        size_t done = 0;
        while (done < kBlockBytes && !(end > 0 && position == end)) {
            ssize_t n = file.Read(buffer + done, kBlockBytes - done);
            if (n < 0) {
                error = errno;
                return -1;
            }
            if (n == 0) {
                break;
            }
            done += static_cast<size_t>(n);
            position += n;
        }
        return static_cast<ssize_t>(done);
    }
};

bool CompareBlocks(BlockReader first, BlockReader second, CompareTrouble& trouble,
                   const std::function<bool()>* keepGoing) {
    char firstBlock[kBlockBytes];
    char secondBlock[kBlockBytes];
    for (bool started = false;; started = true) {
        // Between blocks, so that a stop need not wait for the end of a long file.
        if (started && keepGoing != nullptr && !(*keepGoing)()) {
            trouble.stopped = true;
            return false;
        }
        ssize_t firstCount = first.Read(firstBlock, trouble.firstError);
        ssize_t secondCount = second.Read(secondBlock, trouble.secondError);
        if (firstCount < 0 || secondCount < 0 || firstCount != secondCount) {
            return false;
        }
        if (firstCount == 0) {
            return true;
        }
        if (std::memcmp(firstBlock, secondBlock, static_cast<size_t>(firstCount)) != 0) {
            return false;
        }
        if (static_cast<size_t>(firstCount) < kBlockBytes) {
            return true;
        }
    }
}

// The size of a file when it was opened, or 0 (not known) for a file without blocks of
// its own: a file of /proc or /sys shows 0 or 4096 whatever it holds, and an empty
// file's first read ends at once anyway.
off_t KnownSize(const platform::PresentFile& file) {
    return file.HasBlocks() ? file.Size() : 0;
}

} // namespace

bool FilesEqual(platform::PresentFile& first, platform::PresentFile& second) {
    CompareTrouble trouble;
    return CompareBlocks({first, 0}, {second, 0}, trouble, nullptr);
}

bool SameContents(platform::PresentFile& first, platform::PresentFile& second,
                  CompareTrouble* trouble, const std::function<bool()>* keepGoing) {
    CompareTrouble ignored;
    off_t firstSize = KnownSize(first);
    off_t secondSize = KnownSize(second);
    if (firstSize > 0 && secondSize > 0 && firstSize != secondSize) {
        return false;
    }
    return CompareBlocks({first, firstSize}, {second, secondSize},
                         trouble != nullptr ? *trouble : ignored, keepGoing);
}
