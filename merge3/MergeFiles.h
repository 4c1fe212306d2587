#pragma once

#include "linediff/LineList.h"
#include "merge3/MergeBlock.h"

#include <functional>
#include <string>
#include <string_view>

namespace merge3 {

// The three files of a merge, each split into lines that keep their line ends
// (LineList::LoadWithEnds): the merge takes lines byte for byte, so a line whose CR or
// final line feed changed is a changed line.
struct MergeFiles {
    linediff::LineList newLines;
    linediff::LineList oldLines;
    linediff::LineList mergeLines;
};

enum class FileRole { New, Old, Merge };

struct MergePaths {
    std::string newFile;
    std::string oldFile;
    std::string mergeFile;

    const std::string& Of(FileRole role) const;
};

// Why three files cannot be merged, and which of them.
struct LoadFailure {
    enum class Kind {
        None,
        Unreadable, // cannot be opened or read, or too large for memory (platform::WhyNotRead)
        Binary,     // a NUL byte within its first 8 KiB: not text to merge line by line
    };
    Kind kind = Kind::None;
    FileRole file = FileRole::New;
};

// Reads one file of the three whole into bytes; false when it cannot be read.
using ReadMergeFile = std::function<bool(FileRole role, std::string& bytes)>;

// Reads the three files (the null device is an empty file), new, old, merge in turn; the
// first that fails ends it. read, when given, reads them instead (files that are not on
// the disk: an archive's members).
LoadFailure LoadMergeFiles(const MergePaths& paths, MergeFiles& files,
                           const ReadMergeFile& read = {});

// The bytes of the lines of span, their line ends with them.
std::string_view SpanBytes(const linediff::LineList& lines, LineSpan span);

} // namespace merge3
