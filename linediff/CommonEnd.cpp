#include "linediff/CommonEnd.h"

#include <algorithm>

namespace linediff {

// Why the lines found here can be taken off. Write a = A S and b = B S, S the s common
// last lines, p = |A|, q = |B|, and L(i, j) for the longest common subsequence of the
// first i lines of a and the first j of b; a cell's count is i + j - 2 L(i, j).
//
// At a cell of two equal lines the walk back takes the diagonal exactly when both
// neighbours count more than the diagonal cell, that is when neither neighbour's L
// reaches the cell's: L(i, j - 1) = L(i - 1, j - 1) = L(i - 1, j). While it does so
// from the corner, it arrives at (p + t, q + t) with no direction remembered, as at a
// corner, and the counts there and before are those of the matrix of the first p + t and
// q + t lines. So if the walk takes the diagonal at every cell c_u = (p + u, q + u) for
// u > t, the walk over the lists without their last s - t lines gives the rest.
//
// At c_u, L(c_u) = L(p, q) + u, and L(p + u - 1, q + u) exceeds L(p, q) + u - 1 only
// through a common subsequence that pairs the old lines up to q with new lines up to
// some x and S_1..u with new lines after x: for x >= p fewer than u new lines are left,
// and for any x with L(x, q) < L(p, q) the sum cannot exceed either; so it takes an x < p
// with S_1..u a subsequence of a_x+1..p S_1..u-1. Asking that of the whole of A can only
// say yes more often, so the diagonal is certain at c_u when S_1..u is no subsequence of
// A S_1..u-1, and, for the other neighbour, of B S_1..u-1.
//
// The leftmost embedding decides that: it puts the first g lines of S into A (g as many
// as fit in order), then S_g+1..u into S from its first line on; it fits when u <= g or
// when it places S_u before u. The leftmost embedding of a longer start of S goes on from
// that of a shorter one, so one pass finds every u where it fits, and its place for S_u
// is never past u, so the pass compares each line with about one other.
namespace {

// The lines of the common end, from its first line.
template <typename Lines> struct EndLines {
    const Lines& lines;
    uint32_t start;

    auto operator[](uint32_t i) const { return lines[start + i]; }
};

// How many first lines of the end fit in order into the first `count` lines of a list.
template <typename Lines, typename End>
uint32_t StartThatFits(const Lines& lines, uint32_t count, const End& end, uint32_t s) {
    uint32_t fit = 0;
    for (uint32_t i = 0; i < count && fit < s; ++i) {
        if (lines[i] == end[fit]) {
            ++fit;
        }
    }
    return fit;
}

// The last u of 1..s where the end's first u lines fit into its first g lines' fit in
// the list before it and its own first u - 1 lines; 0 if none.
template <typename End> uint32_t LastFit(const End& end, uint32_t s, uint32_t g) {
    if (g == 0 || g >= s) {
        return std::min(g, s);
    }
    uint32_t last = g;
    uint32_t place = 0;
    for (uint32_t u = g; u < s; ++u) {
        while (!(end[place] == end[u])) {
            ++place;
        }
        if (place < u) {
            last = u + 1;
        }
        ++place;
    }
    return last;
}

template <typename Lines> uint32_t CommonEnd(const Lines& a, uint32_t n, const Lines& b, uint32_t m) {
    uint32_t s = 0;
    while (s < n && s < m && a[n - 1 - s] == b[m - 1 - s]) {
        ++s;
    }
    if (s == 0) {
        return 0;
    }
    const uint32_t p = n - s;
    const uint32_t q = m - s;
    const EndLines<Lines> end{a, p};
    const uint32_t last = std::max(LastFit(end, s, StartThatFits(a, p, end, s)),
                                   LastFit(end, s, StartThatFits(b, q, end, s)));
    return s - last;
}

} // namespace

uint32_t DiagonalCommonEnd(LinesFrom a, uint32_t n, LinesFrom b, uint32_t m) {
    return CommonEnd(a, n, b, m);
}

uint32_t DiagonalCommonEnd(std::span<const uint32_t> a, std::span<const uint32_t> b) {
    return CommonEnd(a, static_cast<uint32_t>(a.size()), b, static_cast<uint32_t>(b.size()));
}

} // namespace linediff
