#include "linediff/ShortestPath.h"

#include "linediff/BitLcs.h"
#include "linediff/BandMatrix.h"
#include "linediff/ChangeBounds.h"
#include "linediff/TraceBack.h"

#include <algorithm>
#include <new>

namespace linediff {

namespace {

struct Match {
    uint32_t newIndex;
    uint32_t oldIndex;
};

// The lines that can take part in a common line: a line that occurs nowhere on the
// other side never does, so dropping it keeps every longest common subsequence.
struct Reduced {
    std::vector<uint32_t> ids;
    std::vector<uint32_t> positions;
};

Reduced KeepShared(std::span<const uint32_t> ids, uint32_t lo, uint32_t hi,
                   const std::vector<bool>& present) {
    Reduced reduced;
    for (uint32_t i = lo; i < hi; ++i) {
        if (present[ids[i]]) {
            reduced.ids.push_back(ids[i]);
            reduced.positions.push_back(i);
        }
    }
    return reduced;
}

std::vector<bool> Presence(std::span<const uint32_t> ids, uint32_t lo, uint32_t hi,
                           uint32_t idCount) {
    std::vector<bool> present(idCount, false);
    for (uint32_t i = lo; i < hi; ++i) {
        present[ids[i]] = true;
    }
    return present;
}

// Longest common subsequence of two id sequences: common prefix and suffix first; a part
// whose band fits the budget is solved by the band fill; a larger part is split at its
// middle row where the forward and backward LCS rows (bit-parallel, one bit per column)
// sum to the most (Hirschberg), so memory stays linear.
class CCommonLines {
public:
    CCommonLines(const Reduced& a, const Reduced& b, uint32_t idCount, uint64_t budget,
                 StopCheck* stop)
        : m_a(a.ids), m_b(b.ids), m_budget(budget), m_stop(stop),
          m_bReversed(b.ids.rbegin(), b.ids.rend()) {
        m_bIndex.Build(m_b.data(), Count(m_b), idCount);
        m_bReversedIndex.Build(m_bReversed.data(), Count(m_bReversed), idCount);
    }

    std::vector<Match> Solve() {
        Solve(0, Count(m_a), 0, Count(m_b));
        m_matrix.Release();
        return std::move(m_matches);
    }

private:
    static uint32_t Count(const std::vector<uint32_t>& ids) {
        return static_cast<uint32_t>(ids.size());
    }

    void Solve(uint32_t aLo, uint32_t aHi, uint32_t bLo, uint32_t bHi) {
        CheckForStop(m_stop);
        while (aLo < aHi && bLo < bHi && m_a[aLo] == m_b[bLo]) {
            m_matches.push_back({aLo++, bLo++});
        }
        uint32_t suffix = 0;
        while (aLo < aHi && bLo < bHi && m_a[aHi - 1] == m_b[bHi - 1]) {
            --aHi;
            --bHi;
            ++suffix;
        }
        if (aLo < aHi && bLo < bHi) {
            if (aHi - aLo == 1) {
                SolveOneRow(aLo, bLo, bHi);
            } else if (!SolveInBand(aLo, aHi, bLo, bHi)) {
                uint32_t mid = aLo + (aHi - aLo) / 2;
                uint32_t split = SplitColumn(aLo, mid, aHi, bLo, bHi);
                Solve(aLo, mid, bLo, split);
                Solve(mid, aHi, split, bHi);
            }
        }
        for (uint32_t n = 0; n < suffix; ++n) {
            m_matches.push_back({aHi + n, bHi + n});
        }
    }

    void SolveOneRow(uint32_t aLo, uint32_t bLo, uint32_t bHi) {
        uint32_t at = m_bIndex.FirstAt(m_a[aLo], bLo, bHi);
        if (at < bHi) {
            m_matches.push_back({aLo, at});
        }
    }

    // Ukkonen's doubling: a band of width F holds every path of at most F changes, so a
    // fill whose corner is at most F is exact. Gives up when the band outgrows the budget.
    bool SolveInBand(uint32_t aLo, uint32_t aHi, uint32_t bLo, uint32_t bHi) {
        uint32_t n = aHi - aLo;
        uint32_t m = bHi - bLo;
        BandProblem problem{m_a.data() + aLo, n, &m_bIndex, bLo, m};
        uint32_t skew = n > m ? n - m : m - n;
        // Each try costs its width, so the widths grow geometrically, the difference of
        // the lengths included.
        for (uint64_t extra = std::max<uint64_t>(kFirstBandExtra, skew / 2);; extra *= 2) {
            uint32_t F = static_cast<uint32_t>(std::min<uint64_t>(skew + extra, uint64_t(n) + m));
            if (BandMatrix::FillBytes(n, m, F) + PathBytes(n, m) > m_budget) {
                return false;
            }
            try {
                m_matrix.Alloc(n, m);
                m_matrix.Fill(problem, 0, m, 0, n, F);
            } catch (const std::bad_alloc&) {
                m_matrix.Release();
                return false;
            }
            if (m_matrix.Cell(n, m) <= F) {
                break;
            }
        }
        std::vector<DiffStep> steps;
        TraceBackPath(m_matrix, n, m, steps);
        for (size_t s = 1; s < steps.size(); ++s) {
            if (steps[s].newPos != steps[s - 1].newPos && steps[s].oldPos != steps[s - 1].oldPos) {
                m_matches.push_back({aLo + steps[s - 1].newPos, bLo + steps[s - 1].oldPos});
            }
        }
        return true;
    }

    // The column where the LCS of rows [aLo, mid) and of rows [mid, aHi) sum to the most.
    uint32_t SplitColumn(uint32_t aLo, uint32_t mid, uint32_t aHi, uint32_t bLo, uint32_t bHi) {
        uint32_t m = bHi - bLo;
        std::vector<uint64_t> forward = LcsRow(m_a.data() + aLo, mid - aLo, 1, m_bIndex, bLo, m);
        uint32_t reversedLo = Count(m_b) - bHi;
        std::vector<uint64_t> backward =
            LcsRow(m_a.data() + aHi - 1, aHi - mid, -1, m_bReversedIndex, reversedLo, m);
        // backwardPrefix[t]: common lines of the lower rows with the last t columns.
        std::vector<uint32_t> backwardPrefix(size_t(m) + 1, 0);
        for (uint32_t t = 0; t < m; ++t) {
            backwardPrefix[t + 1] = backwardPrefix[t] + ((backward[t / 64] >> (t % 64)) & 1);
        }
        uint32_t best = 0;
        uint32_t bestSum = backwardPrefix[m];
        uint32_t forwardOnes = 0;
        for (uint32_t k = 1; k <= m; ++k) {
            forwardOnes += (forward[(k - 1) / 64] >> ((k - 1) % 64)) & 1;
            if (forwardOnes + backwardPrefix[m - k] > bestSum) {
                bestSum = forwardOnes + backwardPrefix[m - k];
                best = k;
            }
        }
        return bLo + best;
    }

    // The last LCS row of count rows (taken with the given step) against m columns.
    static std::vector<uint64_t> LcsRow(const uint32_t* rows, uint32_t count, int step,
                                        const MatchIndex& index, uint32_t lo, uint32_t m) {
        size_t words = (size_t(m) + 63) / 64;
        std::vector<uint64_t> increments(words, 0);
        std::vector<uint64_t> match(words, 0);
        for (uint32_t n = 0; n < count; ++n, rows += step) {
            index.MatchBits(*rows, lo, lo + m, match.data());
            LcsStep lcs;
            for (size_t i = 0; i < words; ++i) {
                increments[i] = lcs.Next(increments[i], match[i]);
            }
            increments[words - 1] &= LowBits(m - uint32_t(words - 1) * 64);
        }
        return increments;
    }

    const std::vector<uint32_t>& m_a;
    const std::vector<uint32_t>& m_b;
    uint64_t m_budget;
    StopCheck* m_stop;
    std::vector<uint32_t> m_bReversed;
    MatchIndex m_bIndex;
    MatchIndex m_bReversedIndex;
    BandMatrix m_matrix;
    std::vector<Match> m_matches;
};

void AppendRun(std::vector<DiffStep>& path, uint32_t newTo, uint32_t oldTo) {
    DiffStep at = path.back();
    while (at.newPos < newTo) {
        ++at.newPos;
        path.push_back(at);
    }
    while (at.oldPos < oldTo) {
        ++at.oldPos;
        path.push_back(at);
    }
}

// The path through the common lines, each gap rendered as its added lines, then its
// deleted lines.
void PathFromMatches(const std::vector<Match>& matches, uint32_t N, uint32_t M,
                     std::vector<DiffStep>& path) {
    path.clear();
    path.reserve(size_t(N) + M - matches.size() + 1);
    path.push_back({0, 0});
    for (const Match& match : matches) {
        AppendRun(path, match.newIndex, match.oldIndex);
        path.push_back({match.newIndex + 1, match.oldIndex + 1});
    }
    AppendRun(path, N, M);
}

} // namespace

uint64_t PathBytes(uint32_t newCount, uint32_t oldCount) {
    return (uint64_t(newCount) + oldCount + 1) * sizeof(DiffStep);
}

void ShortestEditPath(std::span<const uint32_t> newIds, std::span<const uint32_t> oldIds,
                      uint32_t idCount, uint64_t budget, std::vector<DiffStep>& path,
                      StopCheck* stop) {
    const uint32_t N = static_cast<uint32_t>(newIds.size());
    const uint32_t M = static_cast<uint32_t>(oldIds.size());
    uint32_t prefix = 0;
    while (prefix < N && prefix < M && newIds[prefix] == oldIds[prefix]) {
        ++prefix;
    }
    uint32_t suffix = 0;
    while (prefix + suffix < N && prefix + suffix < M &&
           newIds[N - 1 - suffix] == oldIds[M - 1 - suffix]) {
        ++suffix;
    }
    Reduced a =
        KeepShared(newIds, prefix, N - suffix, Presence(oldIds, prefix, M - suffix, idCount));
    Reduced b =
        KeepShared(oldIds, prefix, M - suffix, Presence(newIds, prefix, N - suffix, idCount));
    std::vector<Match> matches;
    matches.reserve(std::min(N, M));
    for (uint32_t i = 0; i < prefix; ++i) {
        matches.push_back({i, i});
    }
    for (const Match& match : CCommonLines(a, b, idCount, budget, stop).Solve()) {
        matches.push_back({a.positions[match.newIndex], b.positions[match.oldIndex]});
    }
    for (uint32_t i = suffix; i > 0; --i) {
        matches.push_back({N - i, M - i});
    }
    PathFromMatches(matches, N, M, path);
}

} // namespace linediff
