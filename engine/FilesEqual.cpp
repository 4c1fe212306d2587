#include "FilesEqual.h"

#include <cstring>

namespace {

// Larger than the classic 4096-byte block to save system calls; the answer depends only
// on the bytes, so the block size cannot change it.
constexpr size_t kBlockBytes = 64 * 1024;

// Fills the buffer as far as the file allows: the count (short only at the end), or -1
// when a read fails, also after part of the block was read.
ssize_t ReadBlock(platform::PresentFile& file, char* buffer) {
    size_t done = 0;
    while (done < kBlockBytes) {
        ssize_t n = file.Read(buffer + done, kBlockBytes - done);
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

bool FilesEqual(platform::PresentFile& first, platform::PresentFile& second) {
    char firstBlock[kBlockBytes];
    char secondBlock[kBlockBytes];
    for (;;) {
        ssize_t firstCount = ReadBlock(first, firstBlock);
        ssize_t secondCount = ReadBlock(second, secondBlock);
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

bool SameContents(platform::PresentFile& first, platform::PresentFile& second) {
    return first.Size() == second.Size() && FilesEqual(first, second);
}
