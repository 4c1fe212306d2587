/*
 * Copies one listed file of a compared tree into the merge tree, whether it lies on disk or inside
 * an archive. The source path is split first: without an archive in it the platform's plain copy
 * runs, otherwise the member's bytes are streamed out with its mode and time. A file whose archive
 * is itself an entry of the compared tree is refused with that archive's merge path. The archive
 * read last stays held between calls, so a batch shares one copier while a single copy starts with
 * a fresh one.
 */
#include "engine/MergeCopyFrom.h"

#include "engine/ArchiveMember.h"

#include <cerrno>

namespace engine {

namespace {

platform::MergeResult Refused(platform::MergeOutcome outcome, int error = 0,
                              std::string path = {}) {
    platform::MergeResult refused;
    refused.outcome = outcome;
    refused.error = error;
    refused.path = std::move(path);
    return refused;
}

// The merge tree's path of the archive named by its path within a compared tree.
std::string InMergeTree(const std::string& mergeRoot, const std::string& relPath,
                        size_t archiveLength) {
    return mergeRoot + relPath.substr(0, archiveLength);
}

} // namespace

platform::MergeResult CopyMemberToMerge(const treesource::ArchiveSource& archive,
                                        treesource::ArchiveCursor& cursor,
                                        const std::string& memberPath,
                                        const std::string& mergeRoot, const std::string& relPath,
                                        bool createLevels, const platform::MergeCopyCalls& calls) {
    const std::optional<treesource::EntryFacts> facts = archive.Facts(memberPath);
    if (!facts) {
        if (const std::optional<std::string> nested = FileOnTheWay(archive, memberPath)) {
            // Length of the tail behind the nested file, taken off relPath's end because the two
            // paths may start differently: for dist/app.zip/lib/a.js with dist/app.zip on the way
            // it is 9, which cuts /dist/app.zip/lib/a.js to /dist/app.zip.
            const size_t within = memberPath.size() - nested->size();
            return Refused(platform::MergeOutcome::InsideArchive, 0,
                           InMergeTree(mergeRoot, relPath, relPath.size() - within));
        }
    }
    // ENOENT for a member the archive does not list, EINVAL for one that is no regular file, such
    // as a directory.
    if (!facts || facts->type != treesource::EntryType::File) {
        return Refused(platform::MergeOutcome::SourceUnreadable, facts ? EINVAL : ENOENT);
    }
    int error = 0;
    const std::unique_ptr<treesource::ByteStream> bytes = archive.Stream(memberPath, cursor, error);
    if (bytes == nullptr) {
        return Refused(platform::MergeOutcome::SourceUnreadable, error);
    }
    // The time is in whole seconds; the nanoseconds are set to 0.
    const platform::WrittenAttributes attributes{static_cast<mode_t>(facts->mode),
                                                 {static_cast<time_t>(facts->mtime), 0}};
    return platform::WriteMemberToMerge(*bytes, attributes, mergeRoot, relPath, createLevels,
                                        calls);
}

// The archive of the members copied last, as it was read, and the cursor on it.
struct MergeCopier::Held {
    // The order of these fields matters: archive is built from path, and cursor from archive.
    std::string path;
    platform::MergeFileState state;
    treesource::ArchiveSource archive;
    treesource::ArchiveCursor cursor = archive.Cursor();

    Held(std::string archivePath, platform::MergeFileState seen)
        : path(std::move(archivePath)), state(seen), archive(path, {.digests = false}) {}
};

// Defined here, where Held is complete, as the unique_ptr has to delete it.
MergeCopier::MergeCopier() = default;
MergeCopier::~MergeCopier() = default;

platform::MergeResult MergeCopier::Copy(const std::string& source, const std::string& mergeRoot,
                                        const std::string& relPath, bool createLevels,
                                        const platform::MergeCopyCalls& calls) {
    const std::optional<ArchivePath> member = SplitArchivePath(source);
    if (!member) {
        return platform::CopyToMerge(source, mergeRoot, relPath, createLevels, calls);
    }
    // An archive that stands below the tree's root is one the tree holds as a file.
    const size_t rootLength = source.size() - std::min(source.size(), relPath.size());
    // For /new/dist/app.zip/lib/a.js with relPath /dist/app.zip/lib/a.js the root takes 4
    // characters and the archive's path 17, so it is refused as /dist/app.zip. With the root
    // /new.zip both lengths are 8 and the copy goes on. The min above keeps the unsigned
    // difference from wrapping.
    if (member->archive.size() > rootLength) {
        return Refused(platform::MergeOutcome::InsideArchive, 0,
                       InMergeTree(mergeRoot, relPath, member->archive.size() - rootLength));
    }
    // Read again when it is another archive, or this one changed since.
    const platform::MergeFileState state = platform::MergeFileStateOf(member->archive);
    // The state was taken before the archive is read, so a change during the reading shows as a
    // difference at the next call.
    if (m_held == nullptr || m_held->path != member->archive || !(m_held->state == state)) {
        // Lets go of the old archive before the next is read, so that two are not held at once.
        m_held.reset();
        m_held = std::make_unique<Held>(member->archive, state);
    }
    return CopyMemberToMerge(m_held->archive, m_held->cursor, member->member, mergeRoot, relPath,
                             createLevels, calls);
}

platform::MergeResult CopyToMergeFrom(const std::string& source, const std::string& mergeRoot,
                                      const std::string& relPath, bool createLevels,
                                      const platform::MergeCopyCalls& calls) {
    return MergeCopier().Copy(source, mergeRoot, relPath, createLevels, calls);
}

platform::BatchCopier BatchCopyFrom() {
    // Copies of the callable share one copier, and with it the held archive.
    return [copier = std::make_shared<MergeCopier>()](const platform::BatchFile& file,
                                                      const std::string& mergeRoot,
                                                      const platform::MergeCopyCalls& calls) {
        return copier->Copy(file.source, mergeRoot, file.relPath, true, calls);
    };
}

} // namespace engine
