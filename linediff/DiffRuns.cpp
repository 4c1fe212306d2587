#include "linediff/DiffRuns.h"

namespace {

RunKind StepKind(const DiffStep& prev, const DiffStep& step) {
    if (step.newPos != prev.newPos) {
        return step.oldPos != prev.oldPos ? RunKind::Common : RunKind::Added;
    }
    return RunKind::Deleted;
}

} // namespace

std::vector<DiffRun> DiffRuns(const std::vector<DiffStep>& path) {
    std::vector<DiffRun> runs;
    for (size_t n = 1; n < path.size(); ++n) {
        const DiffStep& prev = path[n - 1];
        const RunKind kind = StepKind(prev, path[n]);
        if (!runs.empty() && runs.back().kind == kind) {
            ++runs.back().count;
        } else {
            runs.push_back(DiffRun{kind, prev.newPos, prev.oldPos, 1});
        }
    }
    return runs;
}
