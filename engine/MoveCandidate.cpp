#include "engine/MoveCandidate.h"

#include "platform/LineFeeds.h"
#include "platform/PresentFile.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace engine {

namespace {

// Large files are hashed a block at a time, small ones in the same blocks, so that equal
// bytes give equal hashes whichever way they were read.
constexpr size_t kHashBlock = size_t(1) << 20;

uint64_t HashBytes(std::string_view bytes) {
    return std::hash<std::string_view>()(bytes);
}

uint64_t AddBlock(uint64_t hash, std::string_view block) {
    return (hash ^ HashBytes(block)) * 0x100000001b3ull + block.size();
}

uint64_t HashInBlocks(std::string_view bytes) {
    uint64_t hash = 0;
    for (size_t at = 0; at < bytes.size(); at += kHashBlock) {
        hash = AddBlock(hash, bytes.substr(at, kHashBlock));
    }
    return hash;
}

// The line text without its end, as the line engine compares lines.
void HashLines(std::string_view bytes, std::vector<uint64_t>& lines) {
    lines.clear();
    lines.reserve(platform::CountLineFeeds(bytes) + 1);
    size_t start = 0;
    platform::ForEachLineFeed(bytes, [&](size_t end) {
        const size_t textEnd = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(HashBytes(bytes.substr(start, textEnd - start)));
        start = end + 1;
    });
    if (start < bytes.size()) {
        lines.push_back(HashBytes(bytes.substr(start)));
    }
}

// Hashes the file from where it stands, a block at a time; false when a read fails or
// the size changed.
bool HashLargeFile(platform::PresentFile& file, MoveCandidate& candidate) {
    std::string block(kHashBlock, '\0');
    uint64_t hash = 0;
    uint64_t total = 0;
    for (;;) {
        const ssize_t count = file.ReadFull(block.data(), block.size());
        if (count < 0) {
            return false;
        }
        if (count > 0) {
            hash = AddBlock(hash, std::string_view(block.data(), static_cast<size_t>(count)));
            total += static_cast<uint64_t>(count);
        }
        if (static_cast<size_t>(count) < block.size()) {
            break;
        }
    }
    candidate.contentHash = hash;
    return total == candidate.size;
}

} // namespace

void ReadCandidate(MoveCandidate& candidate, bool withLines) {
    platform::PresentFile file(candidate.path);
    candidate.size = file.IsOpen() && file.HasBlocks() ? static_cast<uint64_t>(file.Size()) : 0;
    candidate.usable = candidate.size > 0;
    if (!candidate.usable || candidate.size > kMostSimilarBytes) {
        return;
    }
    // One byte more than the size tells a file that grew since.
    std::string bytes(candidate.size + 1, '\0');
    const ssize_t count = file.ReadFull(bytes.data(), bytes.size());
    if (count < 0 || static_cast<uint64_t>(count) != candidate.size) {
        candidate.usable = false;
        return;
    }
    bytes.resize(candidate.size);
    candidate.contentHash = HashInBlocks(bytes);
    candidate.hashed = true;
    if (withLines && !platform::HasNulInHead(bytes)) {
        HashLines(bytes, candidate.lines);
        candidate.hasLines = true;
    }
}

void HashLargeCandidate(MoveCandidate& candidate) {
    platform::PresentFile file(candidate.path);
    candidate.hashed = file.IsOpen() && static_cast<uint64_t>(file.Size()) == candidate.size &&
                       HashLargeFile(file, candidate);
}

} // namespace engine
