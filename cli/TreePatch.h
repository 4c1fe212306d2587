#pragma once

#include "cli/PieceOutput.h"
#include "engine/RunResult.h"
#include "linediff/LineOptions.h"

namespace cli {

struct TreePatchOptions {
    unsigned context = 3;       // common lines around each change
    bool absentAsEmpty = false; // -N: a file one tree lacks is empty there
    // -w, -b, -i, -B: the changes they leave out get no hunk, a file with no other none.
    linediff::LineOptions lineOptions;
    bool crLfIsLf = false; // --strip-trailing-cr: CR LF and LF are one end, lines shown without the CR
};

// The unified difference of the run's trees as diff -ru (-ruN, and the line options after
// it) writes it from the folder above them: every changed file, in path order, under
// "diff -ru OLD/PATH NEW/PATH" and headers that name each file below its root's last name,
// so that patch -p1 in OLD makes NEW. An added or a deleted file is an "Only in" line (one
// for a folder the other tree lacks), or with absentAsEmpty a difference against an empty
// file whose time is the epoch (patch then creates or removes it); binary files that
// differ are diff's one line. Returns whether every file could be read; one that could
// not is said on standard error.
bool WriteTreePatch(const engine::RunResult& result, const TreePatchOptions& options,
                    PieceOutput& out);

} // namespace cli
