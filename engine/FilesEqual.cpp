#include "engine/FilesEqual.h"

#include "linediff/SameUnderOptions.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace engine {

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

// diff's test of a binary file: a NUL byte within the first 8 KiB.
constexpr size_t kBinaryHead = 8 * 1024;

// A file's bytes with each CR that stands directly before an LF left out, a block at a
// time; a CR at the end of a block waits for the next one.
class TextReader {
public:
    explicit TextReader(platform::PresentFile& file) : m_reader{file, KnownSize(file)} {}

    // The next piece into text (replacing what it held): false at the end, or when a
    // read fails (error set) or the file turns out to be no text.
    bool Next(std::string& text, int& error, bool& binary) {
        text.clear();
        if (m_ended) {
            return false;
        }
        const ssize_t count = m_reader.Read(m_block, error);
        if (count < 0) {
            return false;
        }
        if (m_first && std::memchr(m_block, '\0', std::min<size_t>(count, kBinaryHead))) {
            binary = true;
            return false;
        }
        m_first = false;
        for (ssize_t i = 0; i < count; ++i) {
            const char byte = m_block[i];
            if (m_carriageReturn && byte != '\n') {
                text += '\r';
            }
            m_carriageReturn = byte == '\r';
            if (!m_carriageReturn) {
                text += byte;
            }
        }
        m_ended = static_cast<size_t>(count) < kBlockBytes;
        if (m_ended && m_carriageReturn) {
            text += '\r';
        }
        return true;
    }

private:
    BlockReader m_reader;
    char m_block[kBlockBytes];
    bool m_first = true;
    bool m_carriageReturn = false;
    bool m_ended = false;
};

bool Rewind(platform::PresentFile& file, int& error) {
    if (::lseek(file.Descriptor(), 0, SEEK_SET) == 0) {
        return true;
    }
    error = errno;
    return false;
}

// A file's bytes from its start to its end, read in blocks; false when a read fails (its
// errno in error) or keepGoing ends it (stopped set).
bool ReadWhole(platform::PresentFile& file, std::string& bytes, int& error, bool& stopped,
               const std::function<bool()>* keepGoing) {
    if (!Rewind(file, error)) {
        return false;
    }
    bytes.reserve(static_cast<size_t>(KnownSize(file)));
    BlockReader reader{file, KnownSize(file)};
    auto block = std::make_unique<char[]>(kBlockBytes);
    for (bool started = false;; started = true) {
        if (started && keepGoing != nullptr && !(*keepGoing)()) {
            stopped = true;
            return false;
        }
        const ssize_t count = reader.Read(block.get(), error);
        if (count < 0) {
            return false;
        }
        bytes.append(block.get(), static_cast<size_t>(count));
        if (static_cast<size_t>(count) < kBlockBytes) {
            return true;
        }
    }
}

// The run's stop asked at the line engine's checkpoints.
class KeepGoingCheck final : public linediff::StopCheck {
public:
    explicit KeepGoingCheck(const std::function<bool()>* keepGoing) : m_keepGoing(keepGoing) {}
    bool StopRequested() override { return m_keepGoing != nullptr && !(*m_keepGoing)(); }

private:
    const std::function<bool()>* m_keepGoing;
};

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

bool SameTextAcrossLineEnds(platform::PresentFile& first, platform::PresentFile& second,
                            CompareTrouble* trouble, const std::function<bool()>* keepGoing) {
    CompareTrouble ignored;
    CompareTrouble& noted = trouble != nullptr ? *trouble : ignored;
    if (!Rewind(first, noted.firstError) || !Rewind(second, noted.secondError)) {
        return false;
    }
    auto firstText = std::make_unique<TextReader>(first);
    auto secondText = std::make_unique<TextReader>(second);
    // What one side has read beyond the other, compared once the other has caught up.
    std::string firstAhead;
    std::string secondAhead;
    std::string piece;
    bool binary = false;
    bool firstMore = true;
    bool secondMore = true;
    for (bool started = false;; started = true) {
        if (started && keepGoing != nullptr && !(*keepGoing)()) {
            noted.stopped = true;
            return false;
        }
        if (firstMore && (firstAhead.size() <= secondAhead.size() || !secondMore)) {
            firstMore = firstText->Next(piece, noted.firstError, binary);
            firstAhead += piece;
        } else if (secondMore) {
            secondMore = secondText->Next(piece, noted.secondError, binary);
            secondAhead += piece;
        }
        if (binary || noted.firstError != 0 || noted.secondError != 0) {
            return false;
        }
        const size_t common = std::min(firstAhead.size(), secondAhead.size());
        if (firstAhead.compare(0, common, secondAhead, 0, common) != 0) {
            return false;
        }
        firstAhead.erase(0, common);
        secondAhead.erase(0, common);
        if (!firstMore && !secondMore) {
            return firstAhead.empty() && secondAhead.empty();
        }
        // One text has ended where the other still has bytes.
        if ((!firstMore && firstAhead.empty() && !secondAhead.empty()) ||
            (!secondMore && secondAhead.empty() && !firstAhead.empty())) {
            return false;
        }
    }
}

bool SameLinesUnderOptions(platform::PresentFile& first, platform::PresentFile& second,
                           const linediff::LineOptions& options, CompareTrouble* trouble,
                           const std::function<bool()>* keepGoing) {
    CompareTrouble ignored;
    CompareTrouble& noted = trouble != nullptr ? *trouble : ignored;
    try {
        std::string firstBytes;
        std::string secondBytes;
        if (!ReadWhole(first, firstBytes, noted.firstError, noted.stopped, keepGoing) ||
            !ReadWhole(second, secondBytes, noted.secondError, noted.stopped, keepGoing)) {
            return false;
        }
        KeepGoingCheck stop(keepGoing);
        return linediff::SameUnderOptions(std::move(secondBytes), std::move(firstBytes), options,
                                          &stop);
    } catch (const linediff::Stopped&) {
        noted.stopped = true;
        return false;
    } catch (const std::bad_alloc&) {
        // Lines that do not fit cannot be compared: the bytes differ, so the files do.
        return false;
    }
}

} // namespace engine
