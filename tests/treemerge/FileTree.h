/*
 * Takes a snapshot of a directory as a map, so that tests can compare whole trees with one ==.
 */
#pragma once

#include "tests/support/TempDir.h"

#include <filesystem>
#include <map>
#include <string>

// Every file below dir with its bytes, links with their targets.
inline std::map<std::string, std::string> Tree(const std::string& dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    if (!fs::exists(dir)) {
        return tree;
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // The leading slash stays: below "/t/merge", "/t/merge/a/b" becomes "/a/b".
        const std::string rel = entry.path().string().substr(dir.size());
        // Asked first, because is_regular_file follows links.
        if (entry.is_symlink()) {
            tree[rel] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            tree[rel] = readFile(entry.path());
        }
    }
    return tree;
}
