/*
 * Reads, compares and copies the files of a run whose New and Old roots may each be a directory or
 * an archive. The constructor opens a source and a cursor for each root that is an archive. The
 * other methods ask ArchiveOf and then work either on the root plus the relative path or on a
 * member of the archive. Reading and copying members goes through CursorOf, which gives no cursor
 * once the archive file has changed.
 */
#include "treemerge/ReleaseFiles.h"

#include "engine/ArchiveMember.h"
#include "engine/FilesEqual.h"
#include "engine/MergeCopyFrom.h"
#include "platform/FileStream.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <numeric>

using engine::Side;

namespace treemerge {

namespace {

// A member's path in its archive: the run's relative path without its leading "/".
std::string MemberPath(const std::string& relPath) {
    // The search is tied to position 0, so "/a/b" gives "a/b" and "a/b" stays as it is.
    return relPath.rfind('/', 0) == 0 ? relPath.substr(1) : relPath;
}

} // namespace

ReleaseFiles::ReleaseFiles(const engine::RunResult& run) : m_run(run) {
    for (Side side : {Side::New, Side::Old}) {
        const std::string& root = run.Root(side);
        if (treesource::IsArchive(root)) {
            const size_t index = engine::Index(side);
            // Taken before the archive is opened, so a change made during or after the opening
            // shows up as a difference in CursorOf.
            m_read[index] = platform::MergeFileStateOf(root);
            m_archives[index] = std::make_unique<treesource::ArchiveSource>(
                root, treesource::ArchiveSource::Options{.digests = side == Side::Old});
            m_cursors[index] =
                std::make_unique<treesource::ArchiveCursor>(m_archives[index]->Cursor());
        }
    }
}

std::vector<size_t>
ReleaseFiles::ReadingOrder(const std::vector<engine::ResultEntry>& entries) const {
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const treesource::ArchiveSource* archive = ArchiveOf(Side::New);
    if (archive == nullptr) {
        return order;
    }
    std::vector<size_t> places(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        // An entry the archive does not know gets place 0 and moves to the front. Places 7, 2 and
        // 0 give the order 2, 1, 0, which are indexes into entries.
        places[i] = archive->OrderOf(MemberPath(entries[i].relPath)).value_or(0);
    }
    // Stable, so entries of equal place keep the order of the run.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return places[a] < places[b]; });
    return order;
}

bool ReleaseFiles::HeldBy(platform::PresentFile merge, Side side,
                          const std::string& relPath) const {
    const treesource::ArchiveSource* archive = ArchiveOf(side);
    if (archive == nullptr) {
        platform::PresentFile file(m_run.Root(side) + relPath);
        return file.IsOpen() && engine::SameContents(merge, file);
    }
    int error = 0;
    const std::optional<treesource::ContentDigest> member =
        archive->DigestOf(MemberPath(relPath), error);
    platform::FileStream stream(std::move(merge));
    // Without a digest of the member the merge file is not read at all. A failure on either side
    // gives false, just as different contents do.
    const std::optional<treesource::ContentDigest> held =
        member ? treesource::DigestStream(stream, false, error) : std::nullopt;
    return held && held->SameAs(*member, false);
}

treesource::ArchiveCursor* ReleaseFiles::CursorOf(Side side) {
    const size_t index = engine::Index(side);
    // The file's state is asked for on each call, so a change between two reads is noticed at the
    // second.
    return m_cursors[index] != nullptr &&
                   platform::MergeFileStateOf(m_run.Root(side)) == m_read[index]
               ? m_cursors[index].get()
               : nullptr;
}

bool ReleaseFiles::Read(Side side, const std::string& relPath, std::string& bytes) {
    if (ArchiveOf(side) == nullptr) {
        return platform::ReadPresentFile(m_run.Root(side) + relPath, bytes);
    }
    treesource::ArchiveCursor* cursor = CursorOf(side);
    return cursor != nullptr &&
           ArchiveOf(side)->ReadWhole(MemberPath(relPath), *cursor, bytes) == 0;
}

platform::MergeFileState ReleaseFiles::StateOf(Side side, const std::string& relPath) const {
    // A member has no state of its own: the whole archive file stands for it, and a change to that
    // file counts for each of its members.
    return platform::MergeFileStateOf(ArchiveOf(side) != nullptr ? m_run.Root(side)
                                                                 : m_run.Root(side) + relPath);
}

platform::MergeResult ReleaseFiles::CopyNew(const std::string& relPath,
                                            const platform::MergeCopyCalls& calls) {
    const std::string& mergeRoot = m_run.Root(Side::Merge);
    if (const treesource::ArchiveSource* archive = ArchiveOf(Side::New)) {
        treesource::ArchiveCursor* cursor = CursorOf(Side::New);
        if (cursor == nullptr) {
            // Reported before anything is copied.
            platform::MergeResult changed;
            changed.outcome = platform::MergeOutcome::SourceChanged;
            return changed;
        }
        return engine::CopyMemberToMerge(*archive, *cursor, MemberPath(relPath), mergeRoot,
                                         relPath, true, calls);
    }
    return engine::CopyToMergeFrom(m_run.Root(Side::New) + relPath, mergeRoot, relPath, true,
                                   calls);
}

} // namespace treemerge
