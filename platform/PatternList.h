#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The lines of the pattern list as the comparison takes them. A line beginning with "!"
// is an exclusion: a file whose name matches the rest is not compared, and when the rest
// ends with "/", a directory whose name matches what comes before it is neither scanned
// nor compared, with all that lies below it. Every other line is a pattern of the files
// to compare; one beginning with "\!" names files beginning with "!" (the backslash
// dropped). Exclusions match names at any depth, as diff's --exclude does.
struct PatternList {
    std::vector<std::string> patterns;
    std::vector<std::string> excludedFiles;
    std::vector<std::string> excludedDirectories;

    // A list of exclusions alone compares every other file.
    static PatternList FromLines(const std::vector<std::string>& lines);

    bool ExcludesFile(std::string_view name) const;
    // Whether a pattern of the files to compare matches the name (a folder's too).
    bool Names(std::string_view name) const;
    bool ExcludesDirectory(std::string_view name) const;
};

} // namespace platform
