/*
 * Counts result entries by kind and merge state, and picks those that a list shows. Shows tests
 * the two arrays of switches first and the name last; ShownRows applies it to each entry and
 * returns ascending indices, the form that ResultTree::Show takes.
 */
#include "engine/ResultFilter.h"

#include "platform/FileFind.h"

#include <string_view>

namespace engine {

GroupCounts GroupCounts::Of(const std::vector<ResultEntry>& entries) {
    GroupCounts counts;
    for (const ResultEntry& entry : entries) {
        ++counts.kinds[static_cast<size_t>(entry.kind)];
        ++counts.mergeStates[static_cast<size_t>(entry.merge.state)];
    }
    return counts;
}

bool ResultFilter::NameMatches(const std::string& relPath) const {
    const bool wholePath = name.find('/') != std::string::npos;
    // The name "src" is looked for only in "a.c" of "/src/a.c" and fails; "src/" is looked for in
    // the whole path and is found. For a path without a slash, npos + 1 wraps to 0 and keeps all
    // of it.
    const std::string_view text =
        wholePath ? std::string_view(relPath)
                  : std::string_view(relPath).substr(relPath.rfind('/') + 1);
    if (name.find_first_of("*?") == std::string::npos) {
        return text.find(name) != std::string_view::npos;
    }
    return platform::MatchesPattern(name, text);
}

bool ResultFilter::Shows(const ResultEntry& entry) const {
    if (!kinds[static_cast<size_t>(entry.kind)] ||
        !mergeStates[static_cast<size_t>(entry.merge.state)]) {
        return false;
    }
    if (name.empty()) {
        return true;
    }
    return NameMatches(entry.relPath) ||
           (entry.kind == ResultKind::Moved && NameMatches(entry.fromPath));
}

std::vector<int> ResultFilter::ShownRows(const std::vector<ResultEntry>& entries) const {
    std::vector<int> rows;
    rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (Shows(entries[i])) {
            rows.push_back(static_cast<int>(i));
        }
    }
    return rows;
}

} // namespace engine
