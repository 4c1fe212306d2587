#pragma once

#include "engine/RunResult.h"
#include "platform/MergeCopy.h"
#include "platform/PresentFile.h"
#include "treesource/ArchiveSource.h"

#include <memory>
#include <string>
#include <vector>

namespace treemerge {

// The new and the old files of a run as the tree merge reads them: files of the disk, or
// the members of a root that is an archive. Such an archive is read once for the whole
// merge (the old one with the digests of its members), and each member is streamed out of
// it when it is needed, by a cursor that goes on from the member read before: files
// taken in ReadingOrder() cost about one more reading of each archive. An archive changed
// since it was read is read no more (its members would no longer be where they were):
// its members fail as changed.
class ReleaseFiles {
public:
    explicit ReleaseFiles(const engine::RunResult& run);

    // The order to take the entries in: their indices, sorted by the place of their new
    // file in the new archive (the list's order where the new root is a folder).
    std::vector<size_t> ReadingOrder(const std::vector<engine::ResultEntry>& entries) const;

    // Whether the merge file, just opened, holds exactly the bytes of the side's file;
    // false also when either cannot be read.
    bool HeldBy(platform::PresentFile merge, engine::Side side, const std::string& relPath) const;
    // The side's file whole; false when it cannot be read.
    bool Read(engine::Side side, const std::string& relPath, std::string& bytes);
    // What tells whether the side's file changed since: its own state, or its archive's.
    platform::MergeFileState StateOf(engine::Side side, const std::string& relPath) const;
    // The merge copy of the new file to the same path of the merge tree, levels made.
    platform::MergeResult CopyNew(const std::string& relPath,
                                  const platform::MergeCopyCalls& calls);

private:
    const treesource::ArchiveSource* ArchiveOf(engine::Side side) const {
        return m_archives[engine::Index(side)].get();
    }
    // The side's cursor, for an archive root that is still as it was read; else null.
    treesource::ArchiveCursor* CursorOf(engine::Side side);

    const engine::RunResult& m_run;
    // By side (new, old), for an archive root: the archive and its cursor.
    std::unique_ptr<treesource::ArchiveSource> m_archives[2];
    std::unique_ptr<treesource::ArchiveCursor> m_cursors[2];
    platform::MergeFileState m_read[2]; // the archive's state when it was read
};

} // namespace treemerge
