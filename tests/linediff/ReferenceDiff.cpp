/*
 * Computes a line diff by filling a table of least change counts, walking it back to one path and
 * printing that path. Rows stand for new lines and columns for old ones, and only a band of
 * columns around the diagonal is stored per row. The steps depend on each other in order:
 * AllocMatrix lays down row 0, FillBand builds each row from the one before, TraceBack reads the
 * cells into m_path, and Render reads m_path. TextOfPath skips the table and prints a path it is
 * given.
 */
#include "tests/linediff/ReferenceDiff.h"

#include "tests/linediff/DiffTestData.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace linediff {

// Columns are absolute, while a row is stored from its own start. A cell outside the band reads as
// the largest value, so it looks dearer than any stored neighbour.
uint32_t ReferenceDiff::Cell(uint32_t r, uint32_t k) const {
    uint32_t s = m_rowStart[r];
    if (k < s || k - s >= m_rows[r].size()) {
        return kUnstored;
    }
    return m_rows[r][k - s];
}

void ReferenceDiff::AllocMatrix(uint32_t rows, uint32_t columns) {
    m_rows.assign(rows + 1, {});
    m_rowStart.assign(rows + 1, 0);
    // Against no new lines, the first k old lines cost k deletions.
    for (uint32_t k = 0; k <= columns; ++k) {
        m_rows[0].push_back(k);
    }
}

void ReferenceDiff::FillBand(uint32_t A, uint32_t B, uint32_t P, uint32_t Q, uint32_t F) {
    uint32_t W = B - A;
    uint32_t H = Q - P;
    uint32_t below = 0;
    uint32_t above = 0;
    // The band must reach the far corner, so it starts from the difference in length and then
    // widens on both sides to at least F, plus one spare column each. With 3 lines on either side
    // and F = 2, below and above go from 0 to 1 and end at 2.
    if (H > W) {
        below = H - W;
    } else {
        above = W - H;
    }
    while (below + above < F) {
        ++below;
        ++above;
    }
    ++below;
    ++above;
    for (uint32_t r = 1; r <= H; ++r) {
        uint32_t s = r > below + 1 ? r - below - 1 : 0;
        uint32_t e = std::min(r + above, W);
        uint32_t ePrev = m_rowStart[r - 1] + uint32_t(m_rows[r - 1].size()) - 1;
        m_rowStart[r] = s;
        m_rows[r].assign(e - s + 1, 0);
        // The first stored cell has no stored neighbour on its left, so it is reached from above
        // alone.
        m_rows[r][0] = Cell(r - 1, s) + 1;
        for (uint32_t k = s + 1; k <= e; ++k) {
            uint32_t left = m_rows[r][k - 1 - s];
            uint32_t m = k <= ePrev ? std::min(Cell(r - 1, k), left) + 1 : left + 1;
            uint32_t diag = Cell(r - 1, k - 1);
            if (diag == kUnstored) {
                throw std::logic_error("diagonal not stored");
            }
            uint32_t value = m;
            // Equal lines cost nothing. The strings are compared only where the diagonal is
            // cheaper, as elsewhere a match could not lower the value.
            if (m > diag && newLines[P + r - 1] == oldLines[A + k - 1]) {
                value = diag;
            }
            m_rows[r][k - s] = value;
        }
    }
}

uint32_t ReferenceDiff::LeastChanges() const {
    return uint32_t(newLines.size() + oldLines.size() - 2 * LcsLength(newLines, oldLines));
}

void ReferenceDiff::TraceBack() {
    uint32_t N = uint32_t(newLines.size());
    uint32_t M = uint32_t(oldLines.size());
    uint32_t D = Cell(N, M);
    // N + M counts a common line twice and a changed line once, so (N + M + D) / 2 is the number
    // of steps, and the start adds one point. With N = M = 3 and D = 2 that is 4 steps and 5
    // points.
    uint32_t L = (N + M + D) / 2 + 1;
    m_path.assign(2 * L, 0);
    uint32_t index = L - 1;
    m_path[2 * index] = N;
    m_path[2 * index + 1] = M;
    uint32_t i = N, j = M;
    int dir = 0;
    while (i != 0 || j != 0) {
        if (i > 0 && j > 0) {
            uint32_t cur = Cell(i, j), diag = Cell(i - 1, j - 1);
            uint32_t left = Cell(i, j - 1), up = Cell(i - 1, j);
            // With both neighbours dearer than the diagonal, a cell equal to it can only have come
            // from equal lines.
            if (cur == diag && diag < left && diag < up) {
                --i;
                --j;
                dir = 0;
            } else if (left == up) {
                // On a tie the walk keeps going up if it last chose up, and otherwise goes left.
                // Since it runs backwards, a changed line takes its deletion first here and so
                // prints the added line before the deleted one.
                if (dir > 0) {
                    --i;
                } else {
                    --j;
                }
            } else if (left < up) {
                --j;
                dir = -1;
            } else {
                --i;
                dir = +1;
            }
        } else if (i > 0) {
            --i;
        } else {
            --j;
        }
        if (index == 0) {
            throw std::logic_error("path longer than its length");
        }
        --index;
        m_path[2 * index] = i;
        m_path[2 * index + 1] = j;
    }
    if (index != 0) {
        throw std::logic_error("path shorter than its length");
    }
}

std::string ReferenceDiff::BuildText() {
    return BuildTextWithWidth(LeastChanges());
}

std::string ReferenceDiff::BuildTextWithWidth(uint32_t F) {
    uint32_t N = uint32_t(newLines.size());
    uint32_t M = uint32_t(oldLines.size());
    AllocMatrix(N, M);
    FillBand(0, M, 0, N, F);
    TraceBack();
    return Render();
}

std::string ReferenceDiff::TextOfPath(std::vector<uint32_t> path) {
    m_path = std::move(path);
    return Render();
}

std::string ReferenceDiff::Render() const {
    std::string text = "\n";
    char state = 'a';
    char buffer[64];
    // The first pair is only the start; each later pair is read as a step from the one before it.
    for (size_t p = 2; p < m_path.size(); p += 2) {
        uint32_t newPos = m_path[p], oldPos = m_path[p + 1];
        uint32_t prevNew = m_path[p - 2], prevOld = m_path[p - 1];
        if (newPos == prevNew + 1 && oldPos == prevOld + 1) {
            if (state != 'a') {
                text += 'a';
            }
            state = 'a';
            std::snprintf(buffer, sizeof buffer, " %5d %5d | ", int(newPos), int(oldPos));
            text += buffer + newLines[newPos - 1] + "\n";
        } else if (newPos == prevNew + 1) {
            if (state != 'b') {
                text += 'b';
            }
            state = 'b';
            std::snprintf(buffer, sizeof buffer, " %5d >>>>> | ", int(newPos));
            text += buffer + newLines[newPos - 1] + "\n";
        } else {
            if (state != 'c') {
                text += 'c';
            }
            state = 'c';
            std::snprintf(buffer, sizeof buffer, " <<<<< %5d | ", int(oldPos));
            text += buffer + oldLines[oldPos - 1] + "\n";
        }
    }
    return text;
}

} // namespace linediff
