// The line engine against the literal reference of tests/linediff on small pairs. With
// its budget, the engine gives the reference's text; with a budget forced low it may
// take the linear-space method, whose text must still show a shortest path, added
// lines before deleted ones within each block of changes.
#include "linediff/internal/DiffText.h"
#include "linediff/internal/LineDiffStages.h"
#include "linediff/ShortestPath.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/linediff/DiffTestData.h"
#include "tests/linediff/ReferenceDiff.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

using namespace linediff;

namespace {

// Each byte one line, so that lines of few kinds come easily; or lines split at LF.
std::vector<std::string> Lines(const std::string& bytes, bool byteLines) {
    std::vector<std::string> lines;
    if (byteLines) {
        for (char c : bytes) {
            lines.emplace_back(1, c);
        }
        return lines;
    }
    for (size_t start = 0; start < bytes.size();) {
        size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<uint32_t> Pairs(const std::vector<DiffStep>& path) {
    std::vector<uint32_t> pairs;
    for (const DiffStep& step : path) {
        pairs.push_back(step.newPos);
        pairs.push_back(step.oldPos);
    }
    return pairs;
}

// A path from (0, 0) to the ends through equal lines only, changing leastChanges lines,
// with no deleted line right before an added one.
void CheckLinearSpacePath(const LineDiffStages& diff, const std::vector<std::string>& newLines,
                          const std::vector<std::string>& oldLines, size_t leastChanges) {
    const std::vector<DiffStep>& path = diff.Path();
    if (path.empty() || path.front().newPos != 0 || path.front().oldPos != 0 ||
        path.back().newPos != newLines.size() || path.back().oldPos != oldLines.size()) {
        Mismatch("the path does not join the ends");
    }
    bool lastDeleted = false;
    for (size_t n = 1; n < path.size(); ++n) {
        uint32_t dn = path[n].newPos - path[n - 1].newPos;
        uint32_t dk = path[n].oldPos - path[n - 1].oldPos;
        if (!(dn + dk == 1 || (dn == 1 && dk == 1))) {
            Mismatch("step " + std::to_string(n) + " is no step");
        }
        if (dn == 1 && dk == 1 && newLines[path[n].newPos - 1] != oldLines[path[n].oldPos - 1]) {
            Mismatch("step " + std::to_string(n) + " pairs unequal lines");
        }
        if (lastDeleted && dn == 1 && dk == 0) {
            Mismatch("step " + std::to_string(n) + " adds after a deletion");
        }
        lastDeleted = dn == 0;
    }
    if (ChangedLines(path) != leastChanges) {
        Mismatch(std::to_string(ChangedLines(path)) + " changes, least " +
                 std::to_string(leastChanges));
    }
}

// With a block, one file is the other with the first lines put in at `at`: a block of
// one side, which the common first lines and the tube along the paths cut out.
void PutInBlock(std::vector<std::string>& block, std::vector<std::string>& file, uint32_t at,
                bool newHasBlock) {
    std::vector<std::string> grown = file;
    grown.insert(grown.begin() + at % (file.size() + 1), block.begin(), block.end());
    block = newHasBlock ? grown : file;
    file = newHasBlock ? file : grown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    uint8_t mode = input.ConsumeIntegral<uint8_t>();
    uint32_t lowBudget = input.ConsumeIntegral<uint16_t>();
    bool byteLines = (mode & 4) == 0;
    std::vector<std::string> newLines = Lines(input.ConsumeRandomLengthString(400), byteLines);
    uint32_t blockAt = input.ConsumeIntegral<uint16_t>();
    std::vector<std::string> oldLines = Lines(input.ConsumeRemainingBytesAsString(), byteLines);
    // 8: one file is the other with a block put in, the new one without 16.
    if ((mode & 8) != 0) {
        PutInBlock(newLines, oldLines, blockAt, (mode & 16) == 0);
    }
    // 32: both end with the new file's first lines, so the walk meets ties at the end.
    if ((mode & 32) != 0) {
        const std::vector<std::string> end(newLines.begin(),
                                           newLines.begin() + blockAt % (newLines.size() + 1));
        newLines.insert(newLines.end(), end.begin(), end.end());
        oldLines.insert(oldLines.end(), end.begin(), end.end());
    }
    if (newLines.size() > 400 || oldLines.size() > 400) {
        return -1;
    }
    ReferenceDiff reference(newLines, oldLines);
    LineDiffStages diff;
    diff.SetLines(newLines, oldLines);
    uint32_t least = reference.LeastChanges();
    uint32_t estimate = diff.EstimateBand();
    if (estimate < least) {
        Mismatch("estimate " + std::to_string(estimate) + " below the least count " +
                 std::to_string(least));
    }
    std::string expected = reference.BuildText();
    if (reference.BuildTextWithWidth(estimate) != expected) {
        Mismatch("the estimate's band gives another text than the least count's");
    }
    uint32_t N = uint32_t(newLines.size());
    uint32_t M = uint32_t(oldLines.size());
    // 0: the full budget; 1: just too little for the least count's band; 2: nothing, so
    // linear space only; 3: a little, so linear space with parts in the band.
    switch (mode & 3) {
    case 1:
        diff.SetMatrixBudget(CheckpointBand::FillBytes(N, M, least) + PathBytes(N, M) - 1);
        break;
    case 2:
        diff.SetMatrixBudget(0);
        break;
    case 3:
        diff.SetMatrixBudget(lowBudget);
        break;
    }
    diff.BuildText();
    if (diff.Text() != expected) {
        if ((mode & 3) == 0) {
            Mismatch("text differs from the reference:\n" + diff.Text() + "expected:\n" + expected);
        }
        CheckLinearSpacePath(diff, newLines, oldLines, least);
        if (diff.Text() != reference.TextOfPath(Pairs(diff.Path()))) {
            Mismatch("text differs from its path's:\n" + diff.Text());
        }
    }
    std::string sunk;
    StringSink sink(sunk);
    diff.BuildText(sink);
    if ("\n" + sunk != diff.Text()) {
        Mismatch("the sink's text differs:\n" + sunk);
    }
    return 0;
}
