#include "ui/viewer/DiffData.h"

#include "platform/DisplayWidth.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <new>
#include <string>

namespace viewer {

namespace {

// " 12345 12345 | ": a line number of six or more digits adds its extra digits.
constexpr uint32_t kPrefixColumns = 15;
constexpr uint32_t kTabColumns = 8;

uint32_t DigitsOver5(uint32_t number) {
    const auto digits = static_cast<uint32_t>(std::to_string(number).size());
    return digits > 5 ? digits - 5 : 0;
}

// The columns of a UTF-8 line: a tab eight at most.
size_t Utf8Columns(std::string_view line) {
    size_t columns = 0;
    for (size_t i = 0; i < line.size();) {
        const size_t length = platform::Utf8CharacterLength(line, i);
        columns += line[i] == '\t'
                       ? kTabColumns
                       : static_cast<size_t>(platform::Utf8CharacterColumns(line, i, length));
        i += length;
    }
    return columns;
}

// Every byte takes at most one column and a tab at most eight; wide characters take
// two columns for at least two bytes, and in UTF-8 for three or four.
uint32_t WidestLine(const CLineList& lines, platform::TextEncoding encoding) {
    const bool utf8 =
        encoding == platform::TextEncoding::Utf8 || encoding == platform::TextEncoding::Utf8Bom;
    size_t widest = 0;
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() <= widest / kTabColumns) {
            continue;
        }
        const size_t tabs = static_cast<size_t>(std::count(line.begin(), line.end(), '\t'));
        const size_t bound = line.size() + tabs * (kTabColumns - 1);
        if (bound > widest) {
            widest = std::max(widest, utf8 ? Utf8Columns(line) : bound);
        }
    }
    return static_cast<uint32_t>(std::min<size_t>(widest, UINT32_MAX / 2));
}

void FinishRows(DiffData& data) {
    const CLineDiff& diff = data.diff;
    switch (data.mode) {
    case ViewMode::Difference:
        data.runs = DiffRuns(diff.Path());
        data.runRows.reserve(data.runs.size());
        for (const DiffRun& run : data.runs) {
            data.runRows.push_back(data.rowCount);
            data.rowCount += run.count;
        }
        break;
    case ViewMode::NewOnly:
        data.rowCount = diff.NewCount();
        break;
    case ViewMode::OldOnly:
        data.rowCount = diff.OldCount();
        break;
    case ViewMode::None:
        data.rowCount = 0;
        break;
    }
    data.newDecoder = DetectDecoder(diff.NewLines());
    data.oldDecoder = DetectDecoder(diff.OldLines());
    const uint32_t digits = DigitsOver5(std::max(diff.NewCount(), diff.OldCount()));
    data.widestColumns = kPrefixColumns + 2 * digits +
                         std::max(WidestLine(diff.NewLines(), data.newDecoder.encoding),
                                  WidestLine(diff.OldLines(), data.oldDecoder.encoding));
}

// The path is all the view needs of the computation; the matrix goes at once.
void ComputePath(DiffData& data) {
    if (data.mode == ViewMode::Difference) {
        data.diff.Compute();
        data.diff.AllocMatrix(0, 0);
    }
}

bool LoadSides(DiffData& data, const std::string& newPath, const std::string& oldPath) {
    const bool wantNew = data.mode == ViewMode::Difference || data.mode == ViewMode::NewOnly;
    const bool wantOld = data.mode == ViewMode::Difference || data.mode == ViewMode::OldOnly;
    if (wantNew && !data.diff.LoadNewFile(newPath)) {
        data.unreadablePath = newPath;
        return false;
    }
    if (wantOld && !data.diff.LoadOldFile(oldPath)) {
        data.unreadablePath = oldPath;
        return false;
    }
    return true;
}

} // namespace

ViewMode ChooseMode(const std::string& newRoot, const std::string& oldRoot) {
    if (!newRoot.empty()) {
        return oldRoot.empty() ? ViewMode::NewOnly : ViewMode::Difference;
    }
    return oldRoot.empty() ? ViewMode::None : ViewMode::OldOnly;
}

RowKind DiffData::Kind(uint32_t row) const {
    return mode == ViewMode::Difference ? Place(row).kind : RowKind::Listing;
}

RowPlace DiffData::Place(uint32_t row) const {
    const auto at = static_cast<size_t>(std::upper_bound(runRows.begin(), runRows.end(), row) -
                                        runRows.begin() - 1);
    const DiffRun& run = runs[at];
    const uint32_t line = row - runRows[at] + 1;
    switch (run.kind) {
    case RunKind::Added:
        return {RowKind::Added, run.firstNew + line, run.firstOld};
    case RunKind::Deleted:
        return {RowKind::Deleted, run.firstNew, run.firstOld + line};
    case RunKind::Common:
        break;
    }
    return {RowKind::Common, run.firstNew + line, run.firstOld + line};
}

std::unique_ptr<DiffData> LoadDiffData(ViewMode mode, const std::string& newPath,
                                       const std::string& oldPath) {
    auto data = std::make_unique<DiffData>();
    data->mode = mode;
    try {
        if (LoadSides(*data, newPath, oldPath)) {
            ComputePath(*data);
            FinishRows(*data);
            return data;
        }
    } catch (const std::bad_alloc&) {
        if (data->unreadablePath.empty()) {
            data->unreadablePath = mode == ViewMode::OldOnly ? oldPath : newPath;
        }
    }
    // Nothing of a pair that could not be read in full is shown.
    auto empty = std::make_unique<DiffData>();
    empty->mode = mode;
    empty->readOk = false;
    empty->unreadablePath = std::move(data->unreadablePath);
    FinishRows(*empty);
    return empty;
}

std::unique_ptr<DiffData> DiffDataOfLines(ViewMode mode, const std::vector<std::string>& newLines,
                                          const std::vector<std::string>& oldLines) {
    auto data = std::make_unique<DiffData>();
    data->mode = mode;
    data->diff.SetLines(newLines, oldLines);
    ComputePath(*data);
    FinishRows(*data);
    return data;
}

} // namespace viewer
