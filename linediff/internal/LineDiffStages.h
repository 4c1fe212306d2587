#pragma once

#include "linediff/CLineDiff.h"
#include "linediff/TextSink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace linediff {

// The line engine's stages one at a time, and its whole text with the run markers: what
// the tests check against the literal reference, stage by stage. The program takes the
// runs (CLineDiff) and never links this.
//
// Use: LoadFiles, and only when it returned true, BuildText; then Text(). Or the stages
// alone: EstimateBand, or AllocMatrix, FillBand and TraceBack, then Path().
class LineDiffStages : public CLineDiff {
public:
    // False when either file cannot be opened; a failing old file leaves the new file's
    // lines loaded.
    bool LoadFiles(const std::string& newPath, const std::string& oldPath);
    void SetMatrixBudget(uint64_t bytes) { m_matrixBudget = bytes; }

    void BuildText();
    // The text's lines into a sink instead, Text() staying empty.
    void BuildText(TextSink& sink);
    const std::string& Text() const { return m_text; }

    uint32_t EstimateBand();
    void AllocMatrix(uint32_t rows, uint32_t columns);
    void FillBand(uint32_t firstOld, uint32_t endOld, uint32_t firstNew, uint32_t endNew,
                  uint32_t width);
    void TraceBack();
    const std::vector<DiffStep>& Path() const { return m_path; }

private:
    BandProblem Problem() const;

    std::string m_text;
};

} // namespace linediff
