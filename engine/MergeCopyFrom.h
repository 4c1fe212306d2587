#pragma once

#include "platform/BatchMergeCopy.h"
#include "platform/MergeCopy.h"
#include "treesource/ArchiveSource.h"

#include <memory>
#include <string>

namespace engine {

// The merge copy of a run's file: a file of the disk through platform::CopyToMerge, an
// archive's member (a source path that leads into an archive) by its bytes, streamed out
// of the archive, with the member's permission bits and modification time, through the
// same held-directory path. A file that lies inside an archive of a compared tree (a
// member listed under the archive's path, /dist/app.zip/lib/a.js) is not copied
// (InsideArchive, with the archive's path in the merge tree): the merge tree holds that
// archive as one file, and no copy writes into an archive.
platform::MergeResult CopyToMergeFrom(const std::string& source, const std::string& mergeRoot,
                                      const std::string& relPath, bool createLevels,
                                      const platform::MergeCopyCalls& calls = {});

// Merge copies of one file after another (CopyToMergeFrom each): the archive a member
// comes out of is read once and kept, with a cursor, for the members that follow, while
// the archive stays as it was read.
class MergeCopier {
public:
    MergeCopier();
    ~MergeCopier();
    platform::MergeResult Copy(const std::string& source, const std::string& mergeRoot,
                               const std::string& relPath, bool createLevels,
                               const platform::MergeCopyCalls& calls);

private:
    struct Held;
    std::unique_ptr<Held> m_held;
};

// The copy of a batch (platform::BatchMergeCopy) by one MergeCopier, levels made.
platform::BatchCopier BatchCopyFrom();

// The same for the member at memberPath of an archive already read, its bytes streamed
// by cursor: many copies out of one archive, best in the archive's order.
platform::MergeResult CopyMemberToMerge(const treesource::ArchiveSource& archive,
                                        treesource::ArchiveCursor& cursor,
                                        const std::string& memberPath,
                                        const std::string& mergeRoot, const std::string& relPath,
                                        bool createLevels,
                                        const platform::MergeCopyCalls& calls = {});

} // namespace engine
