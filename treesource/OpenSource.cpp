/*
 * Picks the TreeSource for a root; a folder is not checked here, so a missing one shows only when
 * the tree is used.
 */
#include "treesource/OpenSource.h"

#include "treesource/ArchiveSource.h"
#include "treesource/FolderSource.h"

namespace treesource {

std::unique_ptr<TreeSource> OpenSource(const std::string& root, bool acrossLineEnds) {
    if (IsArchive(root)) {
        return std::make_unique<ArchiveSource>(root, ArchiveSource::Options{acrossLineEnds});
    }
    return std::make_unique<FolderSource>(root, acrossLineEnds);
}

} // namespace treesource
