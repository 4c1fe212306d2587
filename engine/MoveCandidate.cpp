#include "engine/MoveCandidate.h"

#include "platform/LineFeeds.h"
#include "platform/PresentFile.h"
#include "platform/TextEncoding.h"
#include "treesource/ArchiveSource.h"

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

// Hashes the bytes that read gives, a block at a time (read fills the block, short only
// at the end, or gives -1); false when a read fails or they are not size bytes.
template <typename ReadFull> bool HashLargeBytes(ReadFull read, MoveCandidate& candidate) {
    std::string block(kHashBlock, '\0');
    uint64_t hash = 0;
    uint64_t total = 0;
    for (;;) {
        const ssize_t count = read(block.data(), block.size());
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

// Reads the stream into buffer until it is full or the stream ends.
ssize_t ReadFullStream(treesource::ByteStream& bytes, char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = bytes.Read(buffer + done, size - done);
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// A file's size, hash and lines from its bytes, read with one byte more than its size to
// tell one that grew.
template <typename ReadFull>
void TakeBytes(ReadFull read, MoveCandidate& candidate, bool withLines) {
    std::string bytes(candidate.size + 1, '\0');
    const ssize_t count = read(bytes.data(), bytes.size());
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

void ReadMemberCandidate(MoveCandidate& candidate, uint64_t size, treesource::ByteStream& bytes,
                         bool withLines) {
    candidate.size = size;
    candidate.usable = size > 0;
    if (!candidate.usable) {
        return;
    }
    const auto read = [&bytes](char* buffer, size_t count) {
        return ReadFullStream(bytes, buffer, count);
    };
    if (size <= kMostSimilarBytes) {
        TakeBytes(read, candidate, withLines);
    } else {
        candidate.hashed = HashLargeBytes(read, candidate);
        candidate.usable = candidate.hashed;
    }
}

} // namespace

void ReadCandidate(MoveCandidate& candidate, bool withLines) {
    platform::PresentFile file(candidate.path);
    candidate.size = file.IsOpen() && file.HasBlocks() ? static_cast<uint64_t>(file.Size()) : 0;
    candidate.usable = candidate.size > 0;
    if (!candidate.usable || candidate.size > kMostSimilarBytes) {
        return;
    }
    TakeBytes([&file](char* buffer, size_t size) { return file.ReadFull(buffer, size); }, candidate,
              withLines);
}

void HashLargeCandidate(MoveCandidate& candidate) {
    platform::PresentFile file(candidate.path);
    candidate.hashed =
        file.IsOpen() && static_cast<uint64_t>(file.Size()) == candidate.size &&
        HashLargeBytes([&file](char* buffer, size_t size) { return file.ReadFull(buffer, size); },
                       candidate);
}

bool ReadMemberCandidates(MemberPass& pass, bool withLines, const std::function<bool()>& goOn) {
    std::vector<std::string> members;
    for (const MoveCandidate* file : pass.files) {
        members.push_back(file->member);
    }
    const auto visit = [&](const std::vector<size_t>& which, treesource::ByteStream& bytes) {
        if (!goOn()) {
            return false;
        }
        MoveCandidate& first = *pass.files[which.front()];
        ReadMemberCandidate(first, pass.archive->Facts(first.member)->size, bytes, withLines);
        // Links that lead to the same member share what it gave.
        for (size_t i = 1; i < which.size(); ++i) {
            MoveCandidate& also = *pass.files[which[i]];
            also.usable = first.usable;
            also.size = first.size;
            also.hashed = first.hashed;
            also.contentHash = first.contentHash;
            also.hasLines = first.hasLines;
            also.lines = first.lines;
        }
        return true;
    };
    // A member the archive could not be read as far as stays unusable, never paired.
    int error = 0;
    return pass.archive->ReadMembers(members, visit, error);
}

} // namespace engine
