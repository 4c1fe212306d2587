#pragma once

#include "treesource/ArchiveCursor.h"
#include "treesource/TreeSource.h"

#include <functional>
#include <map>
#include <set>

namespace treesource {

// Whether path names a regular file that libarchive reads as an archive (tar with any of
// its compressions, zip, 7z, cpio, ar, ...), an empty file being none.
bool IsArchive(const std::string& path);

// Why path names a file that libarchive takes for an archive (it knows its compression or
// its format, or the decoding failed) and yet cannot read as far as its first member:
// libarchive's words. Nothing when it is an archive that can be read, or no archive.
std::optional<std::string> ArchiveTrouble(const std::string& path);

// An archive as a tree, read through libarchive. Made, it has read the whole archive
// once, in its own order, without writing anything: each member's facts, and the digest
// of each file's bytes, streamed. The archive is a file of the disk, or a member of
// another archive read as a stream out of it (never unpacked). A single top folder that holds every
// member (the usual "project-2.4/") is the root. Member names are taken as they stand, never
// against the disk: "../x" and "/etc/x" are the entries "../x" and "etc/x" of the tree; a link is
// followed only to a file of the archive, else it dangles.
class ArchiveSource : public TreeSource {
public:
    struct Options {
        bool acrossLineEnds = false;
        // A member whose bytes run past this is unreadable (EFBIG), as a zip bomb is; the
        // reading goes on after it.
        uint64_t memberLimit = uint64_t(4) << 30;
        // Whether the reading works out each file's digest; without, only the facts are
        // read (to open a member after).
        bool digests = true;
        // Whether the reading also tells which files are archives themselves
        // (IsArchiveMember), from their first bytes as they go by.
        bool findArchives = false;
        // Without digests: the files (paths of the tree) whose bytes the reading keeps for
        // TakeCursor, as many as ArchiveCursor's budget holds. Read only while made.
        const std::set<std::string>* keep = nullptr;
        // Asked before each member while made: false ends the reading there (a Stop),
        // with Error() ECANCELED.
        std::function<bool()> goOn;
    };
    ArchiveSource(std::string path, const Options& options);
    // The archive that is the file member of outer, which must outlive it; each reading
    // of it reads outer again up to that member.
    ArchiveSource(const ArchiveSource& outer, std::string member, const Options& options);

    std::vector<Entry> List(const std::string& folder, int& error) const override;
    std::optional<EntryFacts> Facts(const std::string& path) const override;
    // Reads the archive again up to the member and streams its bytes.
    std::unique_ptr<ByteStream> Open(const std::string& path, int& error) const override;
    // A cursor on this archive, for ReadWhole.
    ArchiveCursor Cursor() const { return ArchiveCursor(m_open, m_options.memberLimit); }
    // The same, holding the bytes the reading kept (Options::keep), which leave the source.
    ArchiveCursor TakeCursor();
    // A file's bytes, whole, read with the cursor: files read in the archive's order, or
    // told to it ahead with WillRead, cost one reading of it. 0, or the errno of why the
    // file cannot be read.
    int ReadWhole(const std::string& path, ArchiveCursor& cursor, std::string& bytes) const;
    void WillRead(const std::string& path, ArchiveCursor& cursor) const;
    int Trouble(const std::string& path) const override;
    std::optional<ContentDigest> DigestOf(const std::string& path, int& error) const override;

    // Whether a file is an archive libarchive reads (known only with findArchives).
    bool IsArchiveMember(const std::string& path) const;

    // A file's place in the archive's order (its link followed); nothing when it is no
    // file of the archive.
    std::optional<size_t> OrderOf(const std::string& path) const;

    // A file's bytes as a stream read by the cursor, as ReadWhole reads them (files taken
    // in OrderOf's order cost one reading of the archive), good until the cursor is used
    // again; null with error set when the file cannot be read.
    std::unique_ptr<ByteStream> Stream(const std::string& path, ArchiveCursor& cursor,
                                       int& error) const;

    // Reads the archive once more, in its order, as far as the last of the files wanted,
    // and hands each file that can be read to visit with its bytes: visit(which, bytes),
    // which being the indices of wanted that lead to it (links may lead several to one).
    // The files that cannot be read are not handed. False when visit said to stop;
    // error is set when the archive could not be read that far.
    using MemberVisit = std::function<bool(const std::vector<size_t>& which, ByteStream& bytes)>;
    bool ReadMembers(const std::vector<std::string>& wanted, const MemberVisit& visit,
                     int& error) const;

    // Why the archive could not be read to its end (errno; 0 when it could), and
    // libarchive's words for it. The members read before stay.
    int Error() const { return m_error; }
    const std::string& Reason() const { return m_reason; }
    // The paths that more than one member had (the last one stands), each once.
    const std::vector<std::string>& Duplicates() const { return m_duplicates; }

private:
    struct Member {
        EntryFacts facts;
        size_t index = 0; // its place in the archive's order
        int error = 0;    // why its bytes could not be read
        std::optional<ContentDigest> digest;
        std::string hardLink; // the member whose bytes it shares (a tar hard link)
        bool isArchive = false;
    };
    void ReadAll();
    void AddMember(std::string path, Member member);
    void TakeTopFolder();
    bool Keeps(const std::string& path, uint64_t size) const;
    void KeepMember(archive* reader, const Member& member);
    void DropKeptOutside();
    const Member* Resolved(const std::string& path) const;
    const Member* Readable(const std::string& path, int& error) const;

    std::function<std::unique_ptr<ArchiveReader>()> m_open;
    Options m_options;
    std::map<std::string, Member> m_members;
    std::vector<std::string> m_duplicates;
    std::map<size_t, std::string> m_kept; // by the index of their members
    uint64_t m_keptBytes = 0;
    int m_error = 0;
    std::string m_reason;
};

} // namespace treesource
