/*
 * Reads members of an archive whole, through a reader that only goes forward. Read first looks for
 * bytes kept earlier; otherwise At moves the reader to the member, and KeepPassed stores the
 * wanted ones met on the way. The map of wanted members and the total of kept bytes tie these
 * together: what is added when a member is kept must be taken off again at its last read. A reader
 * that broke is dropped, and the next call starts from a new one.
 */
#include "treesource/ArchiveCursor.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <vector>

namespace treesource {

namespace {

constexpr size_t kBlock = 256 * 1024;

} // namespace

ssize_t MemberStream::Read(void* buffer, size_t size) {
    const la_ssize_t got = archive_read_data(m_reader, buffer, size);
    // Any negative answer ends the member, but only ARCHIVE_FATAL marks the whole reader as
    // unusable.
    if (got < 0) {
        m_error = archive_errno(m_reader) == ENOMEM ? ENOMEM : EIO;
        m_fatal = got == ARCHIVE_FATAL;
        return -1;
    }
    m_read += static_cast<uint64_t>(got);
    // Checked after adding, so a member of exactly the limit still passes.
    if (m_read > m_limit) {
        m_error = EFBIG;
        return -1;
    }
    return got;
}

int ReadWholeStream(ByteStream& stream, std::string& bytes) {
    bytes.clear();
    std::vector<char> block(kBlock);
    for (;;) {
        // On an error the bytes read so far stay in the string; a failed allocation is thrown to
        // the caller.
        const ssize_t got = stream.Read(block.data(), block.size());
        if (got <= 0) {
            return got == 0 ? 0 : stream.Error();
        }
        bytes.append(block.data(), static_cast<size_t>(got));
    }
}

int ReadWholeFile(const TreeSource& tree, const std::string& path, std::string& bytes) {
    int error = 0;
    const std::unique_ptr<ByteStream> stream = tree.Open(path, error);
    return stream == nullptr ? error : ReadWholeStream(*stream, bytes);
}

void ArchiveCursor::Want(size_t index, uint64_t size) {
    Wanted& wanted = m_wanted[index];
    // A kept member's size is the one counted in m_keptBytes, so the header's must not replace it.
    if (!wanted.kept) {
        wanted.size = size;
    }
    ++wanted.reads;
}

void ArchiveCursor::Keep(size_t index, std::string bytes) {
    Wanted& wanted = m_wanted[index];
    // Taken before the move, which leaves the source string's size unspecified.
    wanted.size = bytes.size();
    wanted.bytes = std::move(bytes);
    wanted.kept = true;
    m_keptBytes += wanted.size;
}

int ArchiveCursor::Read(size_t index, std::string& bytes) {
    const auto found = m_wanted.find(index);
    // A member kept without a Want has 0 reads and is released by its first one.
    const bool lastRead = found == m_wanted.end() || found->second.reads <= 1;
    if (found != m_wanted.end() && found->second.kept) {
        Wanted& wanted = found->second;
        if (lastRead) {
            bytes = std::move(wanted.bytes);
            m_keptBytes -= wanted.size;
            m_wanted.erase(found);
        } else {
            bytes = wanted.bytes;
            --wanted.reads;
        }
        return 0;
    }
    // The read is counted before it is tried, so a failed one uses up its turn too.
    if (found != m_wanted.end() && lastRead) {
        m_wanted.erase(found);
    } else if (found != m_wanted.end()) {
        --found->second.reads;
    }
    archive* reader = At(index);
    if (reader == nullptr) {
        return EIO;
    }
    MemberStream stream(reader, m_limit);
    int error = 0;
    try {
        error = ReadWholeStream(stream, bytes);
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        error = ENOMEM;
    }
    // After these errors the reader's position cannot be relied on; without it, At opens the
    // archive from the start.
    if (stream.Fatal() || error == ENOMEM) {
        m_reader.reset();
    }
    return error;
}

archive* ArchiveCursor::At(size_t index) {
    // Once At(3) returns, m_next is 4: At(5) goes on over 4, while At(3) again must reopen, its
    // bytes perhaps being consumed.
    if (m_reader == nullptr || index < m_next) {
        m_reader = m_open();
        m_next = 0;
    }
    archive_entry* entry = nullptr;
    while (m_reader != nullptr && m_reader->Opened() && m_next <= index) {
        if (m_reader->Next(entry) != ARCHIVE_OK) {
            break;
        }
        if (m_next < index) {
            // Done before the next header is read, after which this member's bytes are gone. It
            // may drop the reader, hence the null check in the loop.
            KeepPassed(m_next);
        }
        ++m_next;
    }
    if (m_reader == nullptr || !m_reader->Opened() || m_next <= index) {
        // Broken before the member: the next call opens it again.
        m_reader.reset();
        return nullptr;
    }
    return m_reader->Get();
}

void ArchiveCursor::KeepPassed(size_t index) {
    const auto found = m_wanted.find(index);
    if (found == m_wanted.end() || found->second.kept ||
        m_keptBytes + found->second.size > kKeptBudget) {
        return;
    }
    Wanted& wanted = found->second;
    // The header's size may be too low, so the stream is also held to what is left of the budget:
    // with 60 MiB kept, 4 MiB.
    MemberStream stream(m_reader->Get(), std::min(m_limit, kKeptBudget - m_keptBytes));
    // One that cannot be kept (or read) is read again when asked for, and says why then.
    try {
        wanted.kept = ReadWholeStream(stream, wanted.bytes) == 0;
    } catch (const std::bad_alloc&) {
        wanted.kept = false;
    }
    if (wanted.kept) {
        // The real size replaces the header's, so that Read subtracts exactly what is added here.
        wanted.size = wanted.bytes.size();
        m_keptBytes += wanted.size;
    } else {
        wanted.bytes = std::string();
    }
    if (stream.Fatal()) {
        m_reader.reset();
    }
}

} // namespace treesource
