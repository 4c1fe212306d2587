/*
 * Merges three lists of lines slowly and plainly, so that the result can be held against that of
 * the real merge. Matches aligns each side with the old lines, MergeByReference walks the three
 * files together by those two alignments, and Writer appends each piece to the text. Pieces must
 * be handed to Writer in file order, as it only appends.
 */
#include "tests/merge3/ReferenceMerge.h"

#include <algorithm>

namespace merge3 {

namespace {

using Lines = std::vector<std::string>;
// Below every line index, so an unmatched old line also fails the comparison with a position in
// the stable loop.
constexpr int kUnmatched = -1;

// For each old line the side's line it is matched with, else kUnmatched.
std::vector<int> Matches(const Lines& side, const Lines& old) {
    const size_t N = side.size();
    const size_t M = old.size();
    // D[r][k] is the least number of added plus deleted lines between the first r side lines and
    // the first k old lines. Row 0 and column 0 stand for an empty list, hence the extra one in
    // each size.
    std::vector<std::vector<unsigned>> D(N + 1, std::vector<unsigned>(M + 1));
    for (size_t r = 0; r <= N; ++r) {
        for (size_t k = 0; k <= M; ++k) {
            if (r == 0 || k == 0) {
                D[r][k] = unsigned(r + k);
                continue;
            }
            const unsigned around = std::min(D[r - 1][k], D[r][k - 1]) + 1;
            D[r][k] = side[r - 1] == old[k - 1] ? std::min(around, D[r - 1][k - 1]) : around;
        }
    }
    std::vector<int> matches(M, kUnmatched);
    size_t i = N;
    size_t j = M;
    int dir = 0;
    // Walks from the ends back to the start. For side a, c and old a, b, c: the cell of both c has
    // 1, as has its diagonal, and its neighbours have 2, so c is matched; then b is passed over as
    // deleted and a is matched, giving {0, kUnmatched, 1}.
    while (i > 0 || j > 0) {
        if (i == 0) {
            --j;
        } else if (j == 0) {
            --i;
        } else {
            const unsigned diag = D[i - 1][j - 1];
            const unsigned left = D[i][j - 1];
            const unsigned up = D[i - 1][j];
            // Lines that differ cannot pass this test: their cell is one more than the smaller
            // neighbour, which is above diag when diag is below both.
            if (D[i][j] == diag && diag < left && diag < up) {
                matches[j - 1] = int(i - 1);
                --i;
                --j;
                dir = 0;
            } else if (left == up) {
                // A tie leaves dir as it was, so a run of ties goes on the way the last uneven
                // cell led; a match sets it back to 0.
                dir > 0 ? --i : --j;
            } else if (left < up) {
                --j;
                dir = -1;
            } else {
                --i;
                dir = 1;
            }
        }
    }
    return matches;
}

std::string Joined(const Lines& lines, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i) {
        text += lines[i];
    }
    return text;
}

std::string EndOf(const std::string& line) {
    // CR LF is tested first, since such a line also ends with a line feed.
    return line.ends_with("\r\n") ? "\r\n" : line.ends_with("\n") ? "\n" : "";
}

// Lines from up to but not including to; equal values mean that the file has no lines here, as
// where another one put some in.
struct Stretch {
    size_t from;
    size_t to;
};

class Writer {
public:
    Writer(const Lines& n, const Lines& o, const Lines& m) : m_new(n), m_old(o), m_merge(m) {}

    void Stable(size_t mergeFrom, size_t mergeTo) {
        // Matched lines are equal with their line ends, so any of the three files would give the
        // same bytes.
        m_result.text += Joined(m_merge, mergeFrom, mergeTo);
    }

    void Unstable(Stretch n, Stretch o, Stretch m) {
        const std::string newText = Joined(m_new, n.from, n.to);
        const std::string oldText = Joined(m_old, o.from, o.to);
        const std::string mergeText = Joined(m_merge, m.from, m.to);
        // The stretches are compared as whole texts. Where both sides delete the same lines, both
        // texts are empty and equal, so nothing is written and no conflict is counted.
        if (mergeText == oldText) {
            m_result.text += newText;
        } else if (newText == oldText || newText == mergeText) {
            m_result.text += mergeText;
        } else {
            Conflict(newText, oldText, mergeText, End(n, o, m));
        }
    }

    ReferenceMerge Result() { return m_result; }

private:
    // The markers end as the merge copy's line before them, else as the first line of the
    // stretch with an end, merge copy, new, old in turn.
    std::string End(Stretch n, Stretch o, Stretch m) const {
        if (m.from > 0) {
            return EndOf(m_merge[m.from - 1]);
        }
        for (const auto& [lines, s] : {std::pair{&m_merge, m}, {&m_new, n}, {&m_old, o}}) {
            for (size_t i = s.from; i < s.to; ++i) {
                if (!EndOf((*lines)[i]).empty()) {
                    return EndOf((*lines)[i]);
                }
            }
        }
        return "\n";
    }

    void Conflict(const std::string& n, const std::string& o, const std::string& m,
                  const std::string& end) {
        const auto side = [&](const std::string& text) {
            // An empty side adds nothing between its markers. A last line without a line feed gets
            // one, so that the next marker starts on its own line.
            return text.empty() || text.back() == '\n' ? text : text + end;
        };
        m_result.text += "<<<<<<< M" + end + side(m) + "||||||| O" + end + side(o) +
                         "=======" + end + side(n) + ">>>>>>> N" + end;
        ++m_result.conflicts;
    }

    const Lines& m_new;
    const Lines& m_old;
    const Lines& m_merge;
    ReferenceMerge m_result;
};

} // namespace

ReferenceMerge MergeByReference(const Lines& newLines, const Lines& oldLines,
                                const Lines& mergeLines) {
    const std::vector<int> toNew = Matches(newLines, oldLines);
    const std::vector<int> toMerge = Matches(mergeLines, oldLines);
    Writer writer(newLines, oldLines, mergeLines);
    size_t o = 0;
    size_t n = 0;
    size_t m = 0;
    for (;;) {
        // o, n and m are the first lines not yet written. An old line is stable only if both sides
        // have its match at exactly these positions; a match further on means that lines were put
        // in before it.
        while (o < oldLines.size() && toNew[o] == int(n) && toMerge[o] == int(m)) {
            writer.Stable(m, m + 1);
            ++o, ++n, ++m;
        }
        // Finds the next old line that both sides keep. With new a B c d, old a b c d and merge
        // copy a b C d, it passes b, unmatched in new, and c, unmatched in the merge copy, and
        // stops at d: one stretch of two lines in each file.
        size_t next = o;
        while (next < oldLines.size() &&
               (toNew[next] == kUnmatched || toMerge[next] == kUnmatched)) {
            ++next;
        }
        const bool atEnd = next == oldLines.size();
        const size_t newTo = atEnd ? newLines.size() : size_t(toNew[next]);
        const size_t mergeTo = atEnd ? mergeLines.size() : size_t(toMerge[next]);
        // True only when all three files are used up: an old line matched right here would have
        // been taken by the stable loop above. So every other pass moves at least one position
        // forward, and the loop ends.
        if (next == o && newTo == n && mergeTo == m) {
            break;
        }
        writer.Unstable({n, newTo}, {o, next}, {m, mergeTo});
        o = next, n = newTo, m = mergeTo;
    }
    return writer.Result();
}

Lines LinesWithEnds(const std::string& text) {
    Lines lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t feed = text.find('\n', start);
        // The line feed stays with its line: "a\nb" gives "a\n" and "b". A text that ends in a
        // line feed has no empty line after it, and an empty text has no lines.
        const size_t end = feed == std::string::npos ? text.size() : feed + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

} // namespace merge3
