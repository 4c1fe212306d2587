/*
 * Sorts pattern lines into names to compare, files to skip and directories to skip, then answers
 * queries against those lists. FromLines strips the markers, so the queries match bare patterns.
 * An empty list matches no name.
 */
#include "platform/PatternList.h"

#include "platform/FileFind.h"

#include <algorithm>

namespace platform {

namespace {

bool AnyMatches(const std::vector<std::string>& patterns, std::string_view name) {
    return std::any_of(patterns.begin(), patterns.end(), [name](const std::string& pattern) {
        return MatchesPattern(pattern, name);
    });
}

} // namespace

PatternList PatternList::FromLines(const std::vector<std::string>& lines) {
    PatternList list;
    for (const std::string& line : lines) {
        if (!line.starts_with("!")) {
            list.patterns.push_back(line.starts_with("\\!") ? line.substr(1) : line);
            continue;
        }
        std::string body = line.substr(1);
        // "!build/" becomes the directory pattern "build", "!a.o" the file pattern "a.o".
        const bool directory = body.ends_with("/");
        if (directory) {
            body.pop_back();
        }
        // A bare "!" or "!/" is dropped here, so it does not bring in the "*" below.
        if (!body.empty()) {
            (directory ? list.excludedDirectories : list.excludedFiles).push_back(std::move(body));
        }
    }
    const bool excludes = !list.excludedFiles.empty() || !list.excludedDirectories.empty();
    if (list.patterns.empty() && excludes) {
        list.patterns.push_back("*");
    }
    return list;
}

bool PatternList::ExcludesFile(std::string_view name) const {
    return AnyMatches(excludedFiles, name);
}

bool PatternList::Names(std::string_view name) const {
    return AnyMatches(patterns, name);
}

bool PatternList::ExcludesDirectory(std::string_view name) const {
    return AnyMatches(excludedDirectories, name);
}

} // namespace platform
