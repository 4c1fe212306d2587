/*
 * Presents an archive as a tree of paths. Construction scans the archive once: ReadAll turns each
 * header into a Member, AddMember files it by path, and then a shared top folder is taken off and
 * the kept bytes are matched to the final paths. Queries look paths up in m_members and follow
 * links through Resolved. Contents are not held, apart from the kept bytes, so reading them opens
 * the archive again through m_open and goes forward to the member's index, the number that ties
 * the map, the cursors and ReadMembers together.
 */
#include "treesource/ArchiveSource.h"

#include "treesource/ArchiveReader.h"
#include "treesource/DigestingStream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace treesource {

namespace {

constexpr int kMostLinkHops = 32;

// The member's name as a path of the tree: its parts without empty ones and ".", "..",
// kept as a name ("../x" stays "../x", "/etc/x" is "etc/x").
std::string TreePath(const char* name) {
    // "./a//b/" becomes "a/b", while "./" and a null name become the empty path, which AddMember
    // drops.
    std::string path;
    const std::string text = name != nullptr ? name : "";
    for (size_t start = 0; start <= text.size();) {
        size_t slash = text.find('/', start);
        if (slash == std::string::npos) {
            slash = text.size();
        }
        const std::string part = text.substr(start, slash - start);
        if (!part.empty() && part != ".") {
            path += path.empty() ? part : "/" + part;
        }
        start = slash + 1;
    }
    return path;
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "a/b/c" gives "a/b" and "a" gives the empty string, which is what ends the climb in
    // AddMember.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Where a link's target leads from the folder the link is in; nothing when it leaves the
// archive (absolute, or ".." past its root).
std::optional<std::string> LinkDestination(const std::string& folder, const std::string& target) {
    if (target.empty() || target[0] == '/') {
        return std::nullopt;
    }
    std::vector<std::string> parts;
    // The folder's parts go on the stack first and the target's are applied to them: folder "a/b"
    // with target "../c" pushes a and b, pops b, pushes c and gives "a/c". With folder "a", the
    // target "../../c" finds the stack empty at its second ".." and leads nowhere.
    for (const std::string& text : {folder, target}) {
        for (size_t start = 0; start <= text.size();) {
            size_t slash = text.find('/', start);
            if (slash == std::string::npos) {
                slash = text.size();
            }
            const std::string part = text.substr(start, slash - start);
            if (part == "..") {
                if (parts.empty()) {
                    return std::nullopt;
                }
                parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = slash + 1;
        }
    }
    std::string path;
    for (const std::string& part : parts) {
        path += path.empty() ? part : "/" + part;
    }
    return path;
}

EntryType TypeOf(mode_t type) {
    switch (type) {
    case AE_IFDIR:
        return EntryType::Folder;
    case AE_IFIFO:
        return EntryType::Fifo;
    case AE_IFSOCK:
        return EntryType::Socket;
    case AE_IFCHR:
    case AE_IFBLK:
        return EntryType::Device;
    default:
        // Symbolic links land here too; Facts later gives them the type of what they lead to, or
        // DanglingLink.
        return EntryType::File;
    }
}

// A member opened again for reading: the archive read from its start up to it.
class ReopenedMember : public ByteStream {
public:
    ReopenedMember(std::unique_ptr<ArchiveCursor> cursor, archive* reader, uint64_t limit)
        : m_cursor(std::move(cursor)), m_stream(reader, limit) {}
    ssize_t Read(void* buffer, size_t size) override { return m_stream.Read(buffer, size); }
    int Error() const override { return m_stream.Error(); }

private:
    // Declared before m_stream so that it is destroyed after it: the stream reads from a reader
    // that was got from this cursor.
    std::unique_ptr<ArchiveCursor> m_cursor;
    MemberStream m_stream;
};

// What is read of a member of the enclosing archive that cannot be opened: its error.
class FailedStream : public ByteStream {
public:
    explicit FailedStream(int error) : m_error(error) {}
    ssize_t Read(void*, size_t) override { return -1; }
    int Error() const override { return m_error; }

private:
    int m_error;
};

} // namespace

bool IsArchive(const std::string& path) {
    struct stat status;
    // Anything but a regular file is turned away before libarchive opens it, since opening a FIFO,
    // for one, could block. stat follows links, so a link to an archive counts as one.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) {
        return false;
    }
    ArchiveReader reader(path);
    archive_entry* entry = nullptr;
    // Reaching the end at once is not fatal, so a valid archive without members is still an
    // archive.
    return reader.Opened() && reader.Next(entry) != ARCHIVE_FATAL &&
           archive_format(reader.Get()) != ARCHIVE_FORMAT_EMPTY;
}

std::optional<std::string> ArchiveTrouble(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) {
        return std::nullopt;
    }
    ArchiveReader reader(path);
    archive_entry* entry = nullptr;
    if (reader.Opened() && reader.Next(entry) != ARCHIVE_FATAL) {
        return std::nullopt;
    }
    // libarchive says EILSEQ of bytes it knows nothing of, and -1 of a decoding that
    // failed (a cut or damaged compression); a system's errno is no word on the content.
    const int error = archive_errno(reader.Get());
    // The filter count includes the plain source of bytes itself, so 1 means no compression was
    // recognised and 2 means one was, such as gzip.
    const bool known = archive_format(reader.Get()) != 0 ||
                       archive_filter_count(reader.Get()) > 1 || error < 0;
    if (!known) {
        return std::nullopt;
    }
    const std::string reason = reader.ErrorText();
    return reason.empty() ? std::string(std::strerror(EIO)) : reason;
}

// The lambda owns its copy of the path, so each call can start a fresh reader at the beginning for
// as long as the source, or a cursor holding the lambda, lives. The three steps depend on their
// order: the top folder can be judged only once all members are in, and the kept files are named
// by paths without it.
ArchiveSource::ArchiveSource(std::string path, const Options& options)
    : m_open([path = std::move(path)] { return std::make_unique<ArchiveReader>(path); }),
      m_options(options) {
    ReadAll();
    TakeTopFolder();
    DropKeptOutside();
    m_options.goOn = nullptr; // what it asks need not outlive the reading
}

// The lambda holds outer by reference and asks it for the member anew on each call, so a cursor
// made from this source needs outer alive as well.
ArchiveSource::ArchiveSource(const ArchiveSource& outer, std::string member, const Options& options)
    : m_open([&outer, member = std::move(member)] {
          int error = 0;
          std::unique_ptr<ByteStream> bytes = outer.Open(member, error);
          if (bytes == nullptr) {
              // ReadAll and ReadMembers use the reader without a null test, so a member that
              // cannot be opened becomes a stream whose first read fails, and the failure shows up
              // as an archive that cannot be read.
              bytes = std::make_unique<FailedStream>(error);
          }
          return std::make_unique<ArchiveReader>(std::move(bytes));
      }),
      m_options(options) {
    ReadAll();
    TakeTopFolder();
    DropKeptOutside();
    m_options.goOn = nullptr; // what it asks need not outlive the reading
}

void ArchiveSource::ReadAll() {
    const std::unique_ptr<ArchiveReader> opened = m_open();
    ArchiveReader& reader = *opened;
    if (!reader.Opened()) {
        // libarchive's number may be -1 or 0 on a failure; m_error must be a positive errno, since
        // 0 means the archive was read to its end.
        m_error = archive_errno(reader.Get()) > 0 ? archive_errno(reader.Get()) : EIO;
        m_reason = reader.ErrorText();
        return;
    }
    archive_entry* entry = nullptr;
    // The index counts every header, including those whose path AddMember drops, because
    // ReadMembers finds members by counting headers in the same way. Skipping a count here would
    // make later reads return another member's bytes.
    for (size_t index = 0;; ++index) {
        if (m_options.goOn && !m_options.goOn()) {
            m_error = ECANCELED;
            return;
        }
        const int status = reader.Next(entry);
        if (status == ARCHIVE_EOF) {
            return;
        }
        if (status != ARCHIVE_OK) {
            m_error = EIO;
            m_reason = reader.ErrorText();
            return;
        }
        const char* name = archive_entry_pathname(entry);
        // The plain name is null when it cannot be put in the current locale's character set; the
        // UTF-8 form may still exist. With neither, the path is empty and the member is left out.
        if (name == nullptr) {
            name = archive_entry_pathname_utf8(entry);
        }
        std::string path = TreePath(name);
        Member member;
        member.index = index;
        EntryFacts& facts = member.facts;
        facts.type = TypeOf(archive_entry_filetype(entry));
        // Some formats give no size ahead of the data. 0 stands until a digest, if one is made,
        // supplies the measured size.
        facts.size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        facts.mtime = archive_entry_mtime(entry);
        facts.mode = archive_entry_perm(entry);
        if (archive_entry_filetype(entry) == AE_IFLNK) {
            facts.isLink = true;
            const char* target = archive_entry_symlink(entry);
            facts.linkTarget = target != nullptr ? target : "";
        } else if (const char* link = archive_entry_hardlink(entry); link != nullptr &&
                                                                    facts.size == 0) {
            // Only a hard link without data borrows another member's bytes. One that carries its
            // own, with a size above 0, goes on to the file branch and is read as an ordinary
            // file.
            member.hardLink = TreePath(link);
        } else if (facts.type == EntryType::File) {
            if (archive_entry_is_data_encrypted(entry)) {
                // The error belongs to this member alone; the scan goes on to the next header.
                member.error = EACCES;
            } else if (m_options.digests) {
                MemberStream stream(reader.Get(), m_options.memberLimit);
                DigestingStream digesting(stream, m_options.acrossLineEnds);
                // The probe reads through digesting and not through stream, because a member's
                // bytes pass only once and those the probe takes must count in the digest too.
                // Finish therefore has to come after it.
                member.isArchive = m_options.findArchives && HoldsArchive(digesting);
                member.digest = digesting.Finish(member.error);
                if (member.digest) {
                    facts.size = member.digest->size;
                }
                if (stream.Fatal()) {
                    // The member is added before the scan stops, so the tree still shows the file
                    // at which the archive broke off.
                    AddMember(std::move(path), std::move(member));
                    m_error = EIO;
                    m_reason = reader.ErrorText();
                    return;
                }
            } else if (Keeps(path, facts.size)) {
                KeepMember(reader.Get(), member);
            }
        }
        AddMember(std::move(path), std::move(member));
    }
}

void ArchiveSource::AddMember(std::string path, Member member) {
    if (path.empty()) {
        return;
    }
    // The folders on its way, for archives that list only their files.
    for (std::string folder = ParentOf(path); !folder.empty(); folder = ParentOf(folder)) {
        // Goes from the deepest folder up: "a/b/c.txt" adds "a/b", then "a". It can stop at the
        // first folder already present, since whatever put that one in the map added its parents
        // first. An entry for the folder itself that comes later replaces these made-up facts.
        Member implied;
        implied.facts.type = EntryType::Folder;
        implied.facts.mode = 0755;
        implied.index = member.index;
        if (!m_members.emplace(folder, implied).second) {
            break;
        }
    }
    // try_emplace gets member as an lvalue and copies it, so it is still whole for the assignment
    // at the end.
    const auto [place, added] = m_members.try_emplace(path, member);
    if (added) {
        return;
    }
    // A folder named again (tar lists it, then its files) is no duplicate.
    const bool bothFolders =
        place->second.facts.type == EntryType::Folder && member.facts.type == EntryType::Folder;
    if (!bothFolders &&
        std::find(m_duplicates.begin(), m_duplicates.end(), path) == m_duplicates.end()) {
        m_duplicates.push_back(path);
    }
    // The later member wins with its index as well, so reading the path yields the bytes of the
    // last one.
    place->second = std::move(member);
}

void ArchiveSource::TakeTopFolder() {
    if (m_members.empty()) {
        return;
    }
    // If one folder holds everything, it must be the first part of any path, so the first path in
    // the map gives the only candidate.
    const std::string top = m_members.begin()->first.substr(0, m_members.begin()->first.find('/'));
    const auto topMember = m_members.find(top);
    // An archive of one lone file "x" stops here: "x" is found, but it is no folder to take off.
    if (topMember == m_members.end() || topMember->second.facts.type != EntryType::Folder) {
        return;
    }
    const std::string prefix = top + "/";
    for (const auto& [path, member] : m_members) {
        if (path != top && path.compare(0, prefix.size(), prefix) != 0) {
            return;
        }
    }
    std::map<std::string, Member> inside;
    for (auto& [path, member] : m_members) {
        if (path == top) {
            continue;
        }
        // Hard links name their target by its full path, so they lose the prefix too: "p/a"
        // becomes "a". Symbolic targets stay as they are, being relative to the link's folder:
        // "../b" in "p/d" led to "p/b" and, in "d", leads to "b".
        if (member.hardLink.compare(0, prefix.size(), prefix) == 0) {
            member.hardLink.erase(0, prefix.size());
        }
        inside.emplace(path.substr(prefix.size()), std::move(member));
    }
    for (std::string& path : m_duplicates) {
        // For a duplicate of the top folder itself, which is one character shorter than the
        // prefix, this leaves the empty path, the root.
        path.erase(0, std::min(path.size(), prefix.size()));
    }
    m_members = std::move(inside);
}

// Before the top folder is known, a path may still have it.
bool ArchiveSource::Keeps(const std::string& path, uint64_t size) const {
    if (m_options.keep == nullptr || m_keptBytes + size > ArchiveCursor::kKeptBudget) {
        return false;
    }
    const size_t slash = path.find('/');
    // With "src/a.c" to keep, both "src/a.c" and "p/src/a.c" match. Whichever turns out wrong is
    // thrown away by DropKeptOutside, since a member passed over now would cost another reading.
    return m_options.keep->count(path) > 0 ||
           (slash != std::string::npos && m_options.keep->count(path.substr(slash + 1)) > 0);
}

// One that cannot be kept is read again when asked for, and says why then.
void ArchiveSource::KeepMember(archive* reader, const Member& member) {
    // The limit also covers what is left of the budget, as the size that Keeps judged by comes
    // from the header and the data may run longer. Keeps has made sure that m_keptBytes is within
    // the budget, so the subtraction cannot wrap.
    MemberStream stream(reader, std::min(m_options.memberLimit,
                                         ArchiveCursor::kKeptBudget - m_keptBytes));
    std::string bytes;
    try {
        if (ReadWholeStream(stream, bytes) != 0) {
            return;
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    m_keptBytes += bytes.size();
    m_kept.emplace(member.index, std::move(bytes));
}

// Kept for a path that the top folder taken off made another.
void ArchiveSource::DropKeptOutside() {
    if (m_kept.empty()) {
        return;
    }
    std::map<size_t, std::string> inside;
    for (const auto& [path, member] : m_members) {
        const auto kept = m_kept.find(member.index);
        // An implied folder carries the index of the file that brought it in, so the type must be
        // tested as well. keep is not null here, because Keeps lets nothing into m_kept without
        // it.
        if (kept != m_kept.end() && member.facts.type == EntryType::File &&
            m_options.keep->count(path) > 0) {
            // extract moves the map node over, so the bytes are not copied. What stays behind,
            // such as a member replaced by a later one of the same path, goes with the old map.
            inside.insert(m_kept.extract(kept));
        }
    }
    m_kept = std::move(inside);
}

ArchiveCursor ArchiveSource::TakeCursor() {
    ArchiveCursor cursor = Cursor();
    for (auto& [index, bytes] : m_kept) {
        cursor.Keep(index, std::move(bytes));
    }
    // The strings were moved out, so the entries must go too; a second call then gives a cursor
    // with nothing kept.
    m_kept.clear();
    return cursor;
}

const ArchiveSource::Member* ArchiveSource::Resolved(const std::string& path) const {
    std::string current = path;
    // Up to 32 links are followed, the file itself being found on the 33rd lookup at the latest; a
    // ring of links runs out of hops and ends as null. Paths are looked up whole, so a link to a
    // folder resolves, but a path that runs through that link is not found.
    for (int hop = 0; hop <= kMostLinkHops; ++hop) {
        const auto found = m_members.find(current);
        if (found == m_members.end()) {
            return nullptr;
        }
        const Member& member = found->second;
        std::optional<std::string> next;
        if (member.facts.isLink) {
            next = LinkDestination(ParentOf(current), member.facts.linkTarget);
        } else if (!member.hardLink.empty()) {
            // Already a full path in the tree, unlike a symbolic target, so the folder of the link
            // plays no part.
            next = member.hardLink;
        } else {
            return &member;
        }
        if (!next) {
            return nullptr;
        }
        current = *next;
    }
    return nullptr;
}

std::optional<EntryFacts> ArchiveSource::Facts(const std::string& path) const {
    const auto found = m_members.find(path);
    if (found == m_members.end()) {
        return std::nullopt;
    }
    EntryFacts facts = found->second.facts;
    const Member* target = Resolved(path);
    if (target == nullptr) {
        // The entry stays in the listing, with its link target still readable, but no longer
        // passes for a file.
        facts.type = EntryType::DanglingLink;
        facts.size = 0;
        return facts;
    }
    if (target != &found->second) {
        // A link shows the type, size, time and mode of its target but stays recognisable as a
        // link, so its own two link fields are put back. A hard link has isLink false and looks
        // just like the file it shares.
        const bool isLink = facts.isLink;
        const std::string linkTarget = facts.linkTarget;
        facts = target->facts;
        facts.isLink = isLink;
        facts.linkTarget = linkTarget;
    }
    return facts;
}

std::vector<Entry> ArchiveSource::List(const std::string& folder, int& error) const {
    error = 0;
    std::vector<Entry> entries;
    const std::string prefix = folder.empty() ? folder : folder + "/";
    // All paths below the folder are neighbours in the sorted map, so the walk starts at the
    // prefix and stops at the first path without it. An unknown folder gives an empty list and no
    // error.
    for (auto it = m_members.lower_bound(prefix); it != m_members.end(); ++it) {
        const std::string& path = it->first;
        if (path.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        // For "src", "src/lib" is listed and "src/lib/x.c" passed over. The walk must go on after
        // a deeper path, because direct children such as "src/main.c" may sort behind it.
        if (path.size() == prefix.size() || path.find('/', prefix.size()) != std::string::npos) {
            continue;
        }
        entries.push_back({path.substr(prefix.size()), *Facts(path)});
    }
    return entries;
}

int ArchiveSource::Trouble(const std::string& path) const {
    int error = 0;
    // The digest is not wanted, only the error set on the way: ENOENT for a folder or a dangling
    // link, else what the scan recorded.
    DigestOf(path, error);
    return error;
}

std::optional<ContentDigest> ArchiveSource::DigestOf(const std::string& path, int& error) const {
    const Member* member = Resolved(path);
    if (member == nullptr || member->facts.type != EntryType::File) {
        error = ENOENT;
        return std::nullopt;
    }
    error = member->error;
    // Empty with error 0 when the source was made without digests, so callers must test the digest
    // itself.
    return member->digest;
}

const ArchiveSource::Member* ArchiveSource::Readable(const std::string& path, int& error) const {
    const Member* member = Resolved(path);
    if (member == nullptr || member->facts.type != EntryType::File) {
        error = ENOENT;
        return nullptr;
    }
    error = member->error;
    // Null comes back exactly when error is not 0. Open, Stream and ReadWhole rely on this to
    // report a failure.
    return error == 0 ? member : nullptr;
}

std::unique_ptr<ByteStream> ArchiveSource::Open(const std::string& path, int& error) const {
    const Member* member = Readable(path, error);
    if (member == nullptr) {
        return nullptr;
    }
    // Each stream gets a cursor of its own, so several can be open at once, each at the cost of
    // reading the archive up to its member. The cursor lives on the heap, so handing over its
    // pointer leaves the reader's owner in place.
    auto cursor = std::make_unique<ArchiveCursor>(Cursor());
    archive* reader = cursor->At(member->index);
    if (reader == nullptr) {
        error = EIO;
        return nullptr;
    }
    return std::make_unique<ReopenedMember>(std::move(cursor), reader, m_options.memberLimit);
}

int ArchiveSource::ReadWhole(const std::string& path, ArchiveCursor& cursor,
                             std::string& bytes) const {
    int error = 0;
    const Member* member = Readable(path, error);
    // The index has meaning only in this archive, so the cursor must come from this source.
    return member == nullptr ? error : cursor.Read(member->index, bytes);
}

void ArchiveSource::WillRead(const std::string& path, ArchiveCursor& cursor) const {
    int error = 0;
    // A file that cannot be read is passed over silently here; ReadWhole gives the reason when it
    // is asked for.
    if (const Member* member = Readable(path, error)) {
        cursor.Want(member->index, member->facts.size);
    }
}

} // namespace treesource

namespace treesource {

std::optional<size_t> ArchiveSource::OrderOf(const std::string& path) const {
    const Member* member = Resolved(path);
    // The scan's error is not looked at, so a file that cannot be read has a place too.
    return member != nullptr && member->facts.type == EntryType::File
               ? std::optional(member->index)
               : std::nullopt;
}

std::unique_ptr<ByteStream> ArchiveSource::Stream(const std::string& path, ArchiveCursor& cursor,
                                                  int& error) const {
    const Member* member = Readable(path, error);
    if (member == nullptr) {
        return nullptr;
    }
    archive* reader = cursor.At(member->index);
    if (reader == nullptr) {
        error = EIO;
        return nullptr;
    }
    // Unlike the stream from Open, this one does not own the cursor, which must outlive it.
    return std::make_unique<MemberStream>(reader, m_options.memberLimit);
}

bool ArchiveSource::IsArchiveMember(const std::string& path) const {
    const Member* member = Resolved(path);
    // The mark is set from the first bytes, and the member may have failed further on, so its
    // error counts as well.
    return member != nullptr && member->isArchive && member->error == 0;
}

bool ArchiveSource::ReadMembers(const std::vector<std::string>& wanted, const MemberVisit& visit,
                                int& error) const {
    error = 0;
    // Sorted by place, so one forward pass serves them all; a file and a link to it share an entry
    // and are visited once.
    std::map<size_t, std::vector<size_t>> byPlace; // the wanted files by their place in the archive
    for (size_t i = 0; i < wanted.size(); ++i) {
        const Member* member = Resolved(wanted[i]);
        if (member != nullptr && member->facts.type == EntryType::File && member->error == 0) {
            byPlace[member->index].push_back(i);
        }
    }
    if (byPlace.empty()) {
        return true;
    }
    const std::unique_ptr<ArchiveReader> reader = m_open();
    auto next = byPlace.begin();
    archive_entry* entry = nullptr;
    // With files wanted at 2 and 5, headers 0 and 1 go by, 2 is visited, 3 and 4 go by, 5 is
    // visited, and the loop ends without reading header 6.
    for (size_t index = 0; reader->Opened() && next != byPlace.end(); ++index) {
        if (reader->Next(entry) != ARCHIVE_OK) {
            break;
        }
        if (index != next->first) {
            continue;
        }
        MemberStream stream(reader->Get(), m_options.memberLimit);
        if (!visit(next->second, stream)) {
            return false;
        }
        // Moves on before the fatal test, because this member has been handed over. If the archive
        // breaks in the last one wanted, error stays 0 here and only the stream can tell the
        // visitor.
        ++next;
        if (stream.Fatal()) {
            break;
        }
    }
    if (next != byPlace.end()) {
        // The result is still true, as false is kept for a visitor that stopped; callers must look
        // at error too. A reader that did not open also ends here.
        error = EIO;
    }
    return true;
}

} // namespace treesource
