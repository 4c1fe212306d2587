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

template <typename Found> void ForEachToken(std::span<const uint64_t> sorted, Found found) {
    uint64_t occurrence = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        occurrence = i > 0 && sorted[i] == sorted[i - 1] ? occurrence + 1 : 0;
        found(TokenOf(sorted[i], occurrence));
    }
}

} // namespace

SharedLinesIndex::SharedLinesIndex(const std::vector<std::span<const uint64_t>>& files,
                                   unsigned similarity)
    : m_similarity(similarity) {
    size_t tokens = 0;
    for (std::span<const uint64_t> sorted : files) {
        tokens += sorted.size();
    }
    m_frequency.reserve(tokens);
    for (std::span<const uint64_t> sorted : files) {
        ForEachToken(sorted, [&](uint64_t token) { ++m_frequency[token]; });
    }
    for (uint32_t index = 0; index < files.size(); ++index) {
        for (const uint64_t token : Prefix(files[index])) {
            m_files.emplace_back(token, index);
        }
    }
    std::sort(m_files.begin(), m_files.end());
}

uint32_t SharedLinesIndex::Frequency(uint64_t token) const {
    const auto found = m_frequency.find(token);
    return found != m_frequency.end() ? found->second : 0;
}

std::vector<uint64_t> SharedLinesIndex::Prefix(std::span<const uint64_t> sorted) const {
    std::vector<std::pair<uint32_t, uint64_t>> ranked; // frequency, token
    ranked.reserve(sorted.size());
    ForEachToken(sorted, [&](uint64_t token) { ranked.emplace_back(Frequency(token), token); });
    const size_t length = PrefixLength(ranked.size(), m_similarity);
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<ptrdiff_t>(length),
                      ranked.end());
    std::vector<uint64_t> prefix;
    prefix.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        prefix.push_back(ranked[i].second);
    }
    return prefix;
}

std::vector<uint32_t> SharedLinesIndex::Candidates(std::span<const uint64_t> probe) const {
    std::vector<uint32_t> found;
    for (const uint64_t token : Prefix(probe)) {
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
