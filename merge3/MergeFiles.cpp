/*
 * Loads the three inputs of a merge into line lists, stopping at the first failure and naming its
 * role, and gives back the bytes of a run of lines as one view into such a list.
 */
#include "merge3/MergeFiles.h"

#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

#include <new>

namespace merge3 {

const std::string& MergePaths::Of(FileRole role) const {
    return role == FileRole::New ? newFile : role == FileRole::Old ? oldFile : mergeFile;
}

namespace {

LoadFailure::Kind LoadOne(const std::string& path, FileRole role, const ReadMergeFile& read,
                          linediff::LineList& lines) {
    try {
        std::string bytes;
        // The null device is tested first, so neither reader is called for it and bytes stays
        // empty.
        const bool readable = platform::IsNullDevice(path) ||
                              (read ? read(role, bytes) : platform::ReadPresentFile(path, bytes));
        if (!readable) {
            return LoadFailure::Kind::Unreadable;
        }
        if (platform::HasNulInHead(bytes)) {
            return LoadFailure::Kind::Binary;
        }
        lines.LoadWithEnds(std::move(bytes));
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading or splitting counts as unreadable, and the list is
        // emptied so that it holds no part of a file.
        lines.Clear();
        return LoadFailure::Kind::Unreadable;
    }
    return LoadFailure::Kind::None;
}

} // namespace

LoadFailure LoadMergeFiles(const MergePaths& paths, MergeFiles& files,
                           const ReadMergeFile& read) {
    const std::pair<FileRole, linediff::LineList*> order[] = {
        {FileRole::New, &files.newLines},
        {FileRole::Old, &files.oldLines},
        {FileRole::Merge, &files.mergeLines},
    };
    for (const auto& [role, lines] : order) {
        if (const LoadFailure::Kind kind = LoadOne(paths.Of(role), role, read, *lines);
            kind != LoadFailure::Kind::None) {
            return {kind, role};
        }
    }
    return {};
}

std::string_view SpanBytes(const linediff::LineList& lines, LineSpan span) {
    // An empty span must leave here, since End() - 1 would name a line outside it, and wrap when
    // first is 0.
    if (span.count == 0) {
        return {};
    }
    const std::string_view first = lines[span.first];
    const std::string_view last = lines[span.End() - 1];
    return std::string_view(first.data(), size_t(last.data() + last.size() - first.data()));
}

} // namespace merge3
