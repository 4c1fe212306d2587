#include "engine/SharedLinesIndex.h"

#include <algorithm>

namespace engine {

namespace {

// The tokens of a file that must hold one of the shared ones: all but the least count
// of common tokens, plus one.
size_t PrefixLength(size_t count, unsigned similarity) {
    return std::min(count, count - (count * similarity + 99) / 100 + 1);
}

// The k-th occurrence of a line as one number. Two tokens that happen to meet only make
// a pair looked at in vain, never one missed.
uint64_t TokenOf(uint64_t hash, uint64_t occurrence) {
    return hash ^ (occurrence * 0x9E3779B97F4A7C15ull);
}

// One token of one file (files first, then probes).
struct Occurrence {
    uint64_t token;
    uint32_t owner;
    bool operator<(const Occurrence& other) const { return token < other.token; }
};

} // namespace

SharedLinesIndex::SharedLinesIndex(const std::vector<std::span<const uint64_t>>& files,
                                   const std::vector<std::span<const uint64_t>>& probes,
                                   unsigned similarity) {
    std::vector<std::span<const uint64_t>> owners = files;
    owners.insert(owners.end(), probes.begin(), probes.end());
    std::vector<Occurrence> all;
    std::vector<std::vector<std::pair<uint32_t, uint64_t>>> ranked(owners.size());
    for (uint32_t owner = 0; owner < owners.size(); ++owner) {
        const std::span<const uint64_t> sorted = owners[owner];
        ranked[owner].reserve(sorted.size());
        uint64_t occurrence = 0;
        for (size_t i = 0; i < sorted.size(); ++i) {
            occurrence = i > 0 && sorted[i] == sorted[i - 1] ? occurrence + 1 : 0;
            all.push_back({TokenOf(sorted[i], occurrence), owner});
        }
    }
    // How many files hold each token orders the tokens of every file alike.
    std::sort(all.begin(), all.end());
    for (size_t i = 0; i < all.size();) {
        size_t end = i;
        while (end < all.size() && all[end].token == all[i].token) {
            ++end;
        }
        const auto holders = static_cast<uint32_t>(end - i);
        for (; i < end; ++i) {
            ranked[all[i].owner].emplace_back(holders, all[i].token);
        }
    }
    m_probePrefixes.resize(probes.size());
    for (uint32_t owner = 0; owner < owners.size(); ++owner) {
        std::vector<std::pair<uint32_t, uint64_t>>& tokens = ranked[owner];
        const size_t length = PrefixLength(tokens.size(), similarity);
        std::partial_sort(tokens.begin(), tokens.begin() + static_cast<ptrdiff_t>(length),
                          tokens.end());
        for (size_t i = 0; i < length; ++i) {
            if (owner < files.size()) {
                m_files.emplace_back(tokens[i].second, owner);
            } else {
                m_probePrefixes[owner - files.size()].push_back(tokens[i].second);
            }
        }
    }
    std::sort(m_files.begin(), m_files.end());
}

std::vector<uint32_t> SharedLinesIndex::Candidates(size_t probe) const {
    std::vector<uint32_t> found;
    for (const uint64_t token : m_probePrefixes[probe]) {
        auto file = std::lower_bound(m_files.begin(), m_files.end(),
                                     std::pair<uint64_t, uint32_t>(token, 0));
        for (; file != m_files.end() && file->first == token; ++file) {
            found.push_back(file->second);
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace engine
