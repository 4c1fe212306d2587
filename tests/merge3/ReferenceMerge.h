#pragma once

#include <string>
#include <vector>

namespace merge3 {

// A three-way merge written the plain way, to check the program's against: each side
// aligned with the old lines by a longest common subsequence over the whole matrix, walked
// back as the line engine walks (a deleted line before an added one on a tie, unless the
// last decided move took an added line), and the merge as diff3 is usually described:
// the old lines that both sides keep in place are stable, each stretch between them is
// taken from the side that changed it, once when both changed it alike, else a conflict.
// Lines keep their line ends.
struct ReferenceMerge {
    std::string text;
    unsigned conflicts = 0;
};

ReferenceMerge MergeByReference(const std::vector<std::string>& newLines,
                                const std::vector<std::string>& oldLines,
                                const std::vector<std::string>& mergeLines);

// A text's lines, each with its line end (a last one without).
std::vector<std::string> LinesWithEnds(const std::string& text);

} // namespace merge3
