/*
 * Scores how many words two lines share and picks partners for the new lines of a block from those
 * scores. A line becomes a sorted list of word hashes; two such lists are merged to count the
 * shared bytes, and a table over the scores of all pairs finds the best pairing that keeps the
 * order. Where PairsByPosition finds a block too large for that, line i is tested against line i
 * alone. Both ways use the same threshold.
 */
#include "linediff/LinePairing.h"

#include "linediff/WordMarks.h"
#include "linediff/WordTokens.h"

#include <algorithm>
#include <utility>

namespace linediff {

namespace {

constexpr uint32_t kWhole = 1 << 16;
constexpr uint32_t kLeastLikeness = kWhole / 2;

// A line's words as a multiset: hashes in order, each with its bytes, blanks left out.
struct WordSet {
    std::vector<std::pair<uint64_t, uint32_t>> words;
    uint64_t bytes = 0;
};

WordSet WordSetOf(std::string_view line) {
    WordSet set;
    // A line too long to mark has no use for a partner.
    if (line.size() > kWordMarkLineLimit) {
        return set;
    }
    for (const WordToken& token : WordTokens(line)) {
        if (!token.blank) {
            set.words.emplace_back(token.hash, token.Size());
            set.bytes += token.Size();
        }
    }
    std::sort(set.words.begin(), set.words.end());
    return set;
}

uint32_t Likeness(const WordSet& a, const WordSet& b) {
    // Empty, blank and overlong lines have empty sets and end here, which also keeps the divisor
    // below from being zero.
    if (a.bytes == 0 || b.bytes == 0) {
        return 0;
    }
    uint64_t shared = 0;
    auto i = a.words.begin();
    auto j = b.words.begin();
    while (i != a.words.end() && j != b.words.end()) {
        // Equal hashes count as the same word, and both sides step on, so a word that stands twice
        // in one line and once in the other is shared once. The merge relies on the sorting in
        // WordSetOf.
        if (i->first == j->first) {
            shared += i->second;
            ++i;
            ++j;
        } else if (i->first < j->first) {
            ++i;
        } else {
            ++j;
        }
    }
    // With 4 shared bytes in lines of 6 and 10 word bytes this is 2 * 4 * 65536 / 16 = 32768, just
    // enough to be alike.
    return static_cast<uint32_t>(2 * shared * kWhole / (a.bytes + b.bytes));
}

std::vector<WordSet> WordSets(std::span<const std::string_view> lines) {
    std::vector<WordSet> sets;
    sets.reserve(lines.size());
    for (const std::string_view line : lines) {
        sets.push_back(WordSetOf(line));
    }
    return sets;
}

std::vector<uint32_t> PairByPosition(std::span<const std::string_view> newLines,
                                     std::span<const std::string_view> oldLines) {
    std::vector<uint32_t> partners(newLines.size(), kNoPartner);
    for (size_t i = 0; i < std::min(newLines.size(), oldLines.size()); ++i) {
        if (LinesAlike(newLines[i], oldLines[i])) {
            partners[i] = static_cast<uint32_t>(i);
        }
    }
    return partners;
}

// best[i][j]: the greatest sum of likeness for new lines i.. and old lines j..; read from
// the front, a pair is taken whenever it leads to that sum, so earlier new lines are
// paired first.
std::vector<uint32_t> PairByLikeness(std::span<const std::string_view> newLines,
                                     std::span<const std::string_view> oldLines) {
    const size_t n = newLines.size();
    const size_t m = oldLines.size();
    // The sets are made once per line, not once per pair.
    const std::vector<WordSet> newSets = WordSets(newLines);
    const std::vector<WordSet> oldSets = WordSets(oldLines);
    std::vector<uint32_t> likeness(n * m);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < m; ++j) {
            likeness[i * m + j] = Likeness(newSets[i], oldSets[j]);
        }
    }
    const auto pair = [&](size_t i, size_t j) -> uint64_t {
        // Zero stands for a pair that may not be taken.
        return likeness[i * m + j] >= kLeastLikeness ? likeness[i * m + j] : 0;
    };
    std::vector<uint64_t> best((n + 1) * (m + 1), 0);
    const auto at = [m](size_t i, size_t j) { return i * (m + 1) + j; };
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            const uint64_t paired = pair(i, j) > 0 ? pair(i, j) + best[at(i + 1, j + 1)] : 0;
            best[at(i, j)] = std::max({paired, best[at(i + 1, j)], best[at(i, j + 1)]});
        }
    }
    std::vector<uint32_t> partners(n, kNoPartner);
    size_t i = 0;
    size_t j = 0;
    while (i < n && j < m) {
        if (pair(i, j) > 0 && pair(i, j) + best[at(i + 1, j + 1)] == best[at(i, j)]) {
            partners[i++] = static_cast<uint32_t>(j++);
        } else if (best[at(i, j + 1)] == best[at(i, j)]) {
            ++j;
        } else {
            ++i;
        }
    }
    return partners;
}

} // namespace

uint32_t LineLikeness(std::string_view newLine, std::string_view oldLine) {
    return Likeness(WordSetOf(newLine), WordSetOf(oldLine));
}

bool LinesAlike(std::string_view newLine, std::string_view oldLine) {
    return LineLikeness(newLine, oldLine) >= kLeastLikeness;
}

bool PairsByPosition(size_t newCount, uint64_t newBytes, size_t oldCount, uint64_t oldBytes) {
    // 100 by 100 lines are still compared in full, 101 by 100 are not. The second test catches few
    // but long lines: 20 new and 30 old lines of 20000 bytes make 600 pairs but 24000000 bytes to
    // read.
    return newCount * oldCount > kPairingCells ||
           oldCount * newBytes + newCount * oldBytes > kPairingBytes;
}

std::vector<uint32_t> PairLines(std::span<const std::string_view> newLines,
                                std::span<const std::string_view> oldLines) {
    const auto bytes = [](std::span<const std::string_view> lines) {
        uint64_t sum = 0;
        for (const std::string_view line : lines) {
            sum += line.size();
        }
        return sum;
    };
    return PairsByPosition(newLines.size(), bytes(newLines), oldLines.size(), bytes(oldLines))
               ? PairByPosition(newLines, oldLines)
               : PairByLikeness(newLines, oldLines);
}

} // namespace linediff
