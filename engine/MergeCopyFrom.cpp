#include "engine/MergeCopyFrom.h"

#include "engine/ArchiveMember.h"

#include <cerrno>

namespace engine {

platform::MergeResult CopyToMergeFrom(const std::string& source, const std::string& mergeRoot,
                                      const std::string& relPath, bool createLevels,
                                      const platform::MergeCopyCalls& calls) {
    const std::optional<ArchivePath> member = SplitArchivePath(source);
    if (!member) {
        return platform::CopyToMerge(source, mergeRoot, relPath, createLevels, calls);
    }
    platform::MergeResult unreadable;
    unreadable.outcome = platform::MergeOutcome::SourceUnreadable;
    const std::optional<treesource::EntryFacts> facts = ArchiveMemberFacts(*member);
    if (!facts || facts->type != treesource::EntryType::File) {
        unreadable.error = facts ? EINVAL : ENOENT;
        return unreadable;
    }
    const std::unique_ptr<treesource::ByteStream> bytes =
        OpenArchiveMember(*member, unreadable.error);
    if (bytes == nullptr) {
        return unreadable;
    }
    const platform::WrittenAttributes attributes{static_cast<mode_t>(facts->mode),
                                                 {static_cast<time_t>(facts->mtime), 0}};
    return platform::WriteMemberToMerge(*bytes, attributes, mergeRoot, relPath, createLevels,
                                        calls);
}

} // namespace engine
