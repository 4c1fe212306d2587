/*
 * Makes random line lists and edited copies from one shared generator, so that the order of calls
 * decides their content, and gives plain measures of a difference to hold results against.
 */
#include "tests/linediff/DiffTestData.h"

#include "linediff/internal/LineDiffStages.h"
#include "linediff/internal/DiffText.h"
#include "linediff/DiffRuns.h"

#include <algorithm>

namespace linediff {

std::vector<std::string> DiffTestData::Lines(size_t count, uint32_t alphabet) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i) {
        lines.push_back("l" + std::to_string(Below(alphabet)));
    }
    return lines;
}

std::vector<std::string> DiffTestData::Edit(const std::vector<std::string>& lines, double rate,
                                            uint32_t alphabet) {
    std::vector<std::string> edited;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (const std::string& line : lines) {
        // The chance lies in [0, 1), so rate 0 keeps each line and rate 1 edits each. A changed
        // line may draw its old text again and then does not differ.
        if (chance(m_random) >= rate) {
            edited.push_back(line);
            continue;
        }
        switch (Below(3)) {
        case 0: // changed
            edited.push_back("l" + std::to_string(Below(alphabet)));
            break;
        case 1: // inserted before
            edited.push_back("l" + std::to_string(Below(alphabet)));
            edited.push_back(line);
            break;
        default: // deleted
            break;
        }
    }
    return edited;
}

size_t LcsLength(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<size_t> row(b.size() + 1, 0);
    for (const std::string& line : a) {
        // One row serves for the whole table: diagonal keeps the previous row's value at k - 1,
        // which row[k - 1] no longer holds. For {p, q} and {q, p} the row ends as 0, 1, 1.
        size_t diagonal = 0;
        for (size_t k = 1; k <= b.size(); ++k) {
            size_t up = row[k];
            row[k] = line == b[k - 1] ? diagonal + 1 : std::max(row[k], row[k - 1]);
            diagonal = up;
        }
    }
    return row[b.size()];
}

std::string BandText(const std::vector<std::string>& newLines,
                     const std::vector<std::string>& oldLines, uint32_t width) {
    LineDiffStages diff;
    diff.SetLines(newLines, oldLines);
    // The stages are run by hand so that width is used as given; the trace needs the filled band,
    // and the rendering needs the traced path.
    diff.AllocMatrix(diff.NewCount(), diff.OldCount());
    diff.FillBand(0, diff.OldCount(), 0, diff.NewCount(), width);
    diff.TraceBack();
    std::string text;
    RenderDiffText(diff.Path(), diff.NewLines(), diff.OldLines(), text);
    return text;
}

// A replaced line counts twice, once as added and once as deleted: {a, b, c} against {a, x, c}
// gives 2.
size_t ChangedLines(const std::vector<DiffStep>& path) {
    size_t count = 0;
    for (const DiffRun& run : DiffRuns(path)) {
        count += run.kind == RunKind::Common ? 0 : run.count;
    }
    return count;
}

} // namespace linediff
