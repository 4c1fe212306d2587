/*
 * Stores presence facts per directory and answers look-ups by name. Records are appended unsorted,
 * and the next look-up in that directory sorts them. Both go through Find, which remembers the
 * last directory found.
 */
#include "engine/KnownPresence.h"

#include <algorithm>

namespace engine {

KnownPresence::Directory* KnownPresence::Find(std::string_view directory, bool create) {
    // The kept pointer survives growth of the map: a rehash of unordered_map does not move its
    // elements, and nothing here erases them.
    if (m_last != nullptr && directory == m_lastName) {
        return m_last;
    }
    std::string key(directory);
    auto found = m_directories.find(key);
    if (found == m_directories.end()) {
        if (!create) {
            return nullptr;
        }
        found = m_directories.emplace(key, Directory()).first;
    }
    m_lastName = std::move(key);
    m_last = &found->second;
    return m_last;
}

void KnownPresence::Record(std::string_view directory, std::string_view name, Facts facts) {
    Directory* entries = Find(directory, true);
    entries->entries.emplace_back(std::string(name), facts);
    entries->sorted = false;
}

KnownPresence::Facts KnownPresence::Lookup(std::string_view directory, std::string_view name) {
    Directory* entries = Find(directory, false);
    if (entries == nullptr) {
        return Facts{};
    }
    auto byName = [](const std::pair<std::string, Facts>& entry, std::string_view key) {
        return std::string_view(entry.first) < key;
    };
    if (!entries->sorted) {
        // Stable, so of two records with the same name the earlier stays in front, where
        // lower_bound finds it.
        std::stable_sort(entries->entries.begin(), entries->entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        entries->sorted = true;
    }
    auto found = std::lower_bound(entries->entries.begin(), entries->entries.end(), name, byName);
    // lower_bound may stop at a later name: "b" sought among "a" and "c" gives "c".
    return found != entries->entries.end() && found->first == name ? found->second : Facts{};
}

} // namespace engine
