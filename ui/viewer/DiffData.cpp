#include "ui/viewer/DiffData.h"

#include "linediff/LineColumns.h"
#include "platform/DisplayWidth.h"
#include "platform/ReadFailure.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

using namespace linediff;

namespace viewer {

namespace {

// A line number of more digits than its field adds its extra digits.
uint32_t DigitsOverField(uint32_t number) {
    const auto digits = static_cast<uint32_t>(std::to_string(number).size());
    return digits > LineColumns::kNumberWidth ? digits - LineColumns::kNumberWidth : 0;
}

size_t TabCount(std::string_view line) {
    size_t tabs = 0;
    for (const char *at = line.data(), *end = at + line.size();
         (at = static_cast<const char*>(std::memchr(at, '\t', static_cast<size_t>(end - at))));
         ++at) {
        ++tabs;
    }
    return tabs;
}

// The columns of a UTF-8 line whose bound is given: the bound less what each character
// of several bytes saves, ASCII skipped in runs. A line that is no valid UTF-8 keeps the
// bound.
size_t Utf8Columns(std::string_view line, size_t bound) {
    size_t columns = bound;
    for (size_t i = platform::AsciiPrefixLength(line); i < line.size();
         i += platform::AsciiPrefixLength(line.substr(i))) {
        const size_t length = platform::Utf8SequenceLength(line.substr(i));
        if (length == 0) {
            return bound;
        }
        columns -= length - static_cast<size_t>(platform::Utf8CharacterColumns(line, i, length));
        i += length;
    }
    return columns;
}

// Every byte takes at most one column and a tab at most eight; wide characters take
// two columns for at least two bytes, and in UTF-8 for three or four. So a line is
// measured only when its bytes could make it the widest so far.
uint32_t WidestLine(const LineList& lines, platform::TextEncoding encoding) {
    const bool utf8 =
        encoding == platform::TextEncoding::Utf8 || encoding == platform::TextEncoding::Utf8Bom;
    size_t widest = 0;
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() <= widest / platform::kTabColumns) {
            continue;
        }
        const size_t bound = line.size() + TabCount(line) * (platform::kTabColumns - 1);
        if (bound > widest) {
            // A byte that is no UTF-8 shows as U+FFFD, one column.
            widest = std::max(widest, utf8 ? Utf8Columns(line, bound) : bound);
        }
    }
    return static_cast<uint32_t>(std::min<size_t>(widest, UINT32_MAX / 2));
}

void DetectDecoders(DiffData& data) {
    data.newDecoder = DetectDecoder(data.diff.NewLines());
    data.oldDecoder = DetectDecoder(data.diff.OldLines());
}

// After the encodings: a NUL byte marks a binary file where UTF-16 does not explain it.
void JudgeBinary(DiffData& data) {
    const CLineDiff& diff = data.diff;
    const auto judge = [](const LineList& lines, const SideDecoder& decoder, BinarySide& side) {
        const platform::TextEncoding encoding = decoder.encoding;
        side.binary = platform::HasNulInHead(lines.Bytes()) &&
                      encoding != platform::TextEncoding::Utf16Le &&
                      encoding != platform::TextEncoding::Utf16Be;
        side.size = lines.Bytes().size();
    };
    if (ShowsNewSide(data.mode)) {
        judge(diff.NewLines(), data.newDecoder, data.newBinary);
    }
    if (ShowsOldSide(data.mode)) {
        judge(diff.OldLines(), data.oldDecoder, data.oldBinary);
    }
}

bool IsUtf16(platform::TextEncoding encoding) {
    return encoding == platform::TextEncoding::Utf16Le ||
           encoding == platform::TextEncoding::Utf16Be;
}

// The whole file as text, CR LF read as LF as the lines read it. UTF-16 splits into lines
// at bytes that need not be line ends, so only the whole text compares.
QString WholeText(const LineList& lines, const SideDecoder& decoder) {
    QString text = decoder.Decode(lines.Bytes());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Two files of different encodings that read as the same text. The first pair of lines
// that differ in bytes settles most pairs at once.
bool SameTextOtherEncoding(const DiffData& data) {
    const LineList& newLines = data.diff.NewLines();
    const LineList& oldLines = data.diff.OldLines();
    if (data.newDecoder.encoding == data.oldDecoder.encoding) {
        return false;
    }
    if (!IsUtf16(data.newDecoder.encoding) && !IsUtf16(data.oldDecoder.encoding)) {
        if (newLines.Count() != oldLines.Count()) {
            return false;
        }
        for (uint32_t i = 0; i < newLines.Count(); ++i) {
            if (newLines[i] != oldLines[i]) {
                if (data.newDecoder.Decode(newLines[i]) != data.oldDecoder.Decode(oldLines[i])) {
                    return false;
                }
                break;
            }
        }
    }
    return WholeText(newLines, data.newDecoder) == WholeText(oldLines, data.oldDecoder);
}

void CompareBytes(DiffData& data) {
    if (data.mode != ViewMode::Difference) {
        return;
    }
    const std::string_view newBytes = data.diff.NewLines().Bytes();
    const std::string_view oldBytes = data.diff.OldLines().Bytes();
    data.bytesEqual = data.diff.SameBytes();
    if (data.AnyBinary()) {
        return;
    }
    data.lineEnds =
        data.bytesEqual ? LineEndDifference::None : ClassifyLineEnds(newBytes, oldBytes);
    data.sameTextOtherEncoding =
        data.lineEnds == LineEndDifference::Lines && SameTextOtherEncoding(data);
}

void FinishRows(DiffData& data) {
    CLineDiff& diff = data.diff;
    switch (data.AnyBinary() ? ViewMode::None : data.mode) {
    case ViewMode::Difference:
        data.runs = diff.Runs();
        // The view draws from the lines and the runs alone.
        diff.ReleaseWork();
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
    const uint32_t digits = DigitsOverField(std::max(diff.NewCount(), diff.OldCount()));
    data.widestColumns = LineColumns::kRunWidth + 2 * digits +
                         std::max(WidestLine(diff.NewLines(), data.newDecoder.encoding),
                                  WidestLine(diff.OldLines(), data.oldDecoder.encoding));
}

void ComputePath(DiffData& data) {
    if (data.mode == ViewMode::Difference && !data.AnyBinary()) {
        data.diff.Compute();
    }
}

bool LoadSides(DiffData& data, const std::string& newPath, const std::string& oldPath) {
    if (ShowsNewSide(data.mode) && !data.diff.LoadNewFile(newPath)) {
        data.unreadablePath = newPath;
    } else if (ShowsOldSide(data.mode) && !data.diff.LoadOldFile(oldPath)) {
        data.unreadablePath = oldPath;
    }
    return data.unreadablePath.empty();
}

} // namespace

ViewMode ChooseMode(const std::string& newRoot, const std::string& oldRoot) {
    if (!newRoot.empty()) {
        return oldRoot.empty() ? ViewMode::NewOnly : ViewMode::Difference;
    }
    return oldRoot.empty() ? ViewMode::None : ViewMode::OldOnly;
}

bool ShowsNewSide(ViewMode mode) {
    return mode == ViewMode::Difference || mode == ViewMode::NewOnly;
}

bool ShowsOldSide(ViewMode mode) {
    return mode == ViewMode::Difference || mode == ViewMode::OldOnly;
}

RowKind DiffData::Kind(uint32_t row) const {
    if (mode != ViewMode::Difference) {
        return RowKind::Listing;
    }
    const auto at = static_cast<size_t>(std::upper_bound(runRows.begin(), runRows.end(), row) -
                                        runRows.begin() - 1);
    return runs[at].ignored ? RowKind::Common : Place(row).kind;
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
                                       const std::string& oldPath, const LineOptions& options) {
    auto data = std::make_unique<DiffData>();
    data->mode = mode;
    data->diff.SetOptions(options);
    try {
        if (LoadSides(*data, newPath, oldPath)) {
            DetectDecoders(*data);
            JudgeBinary(*data);
            ComputePath(*data);
            FinishRows(*data);
            CompareBytes(*data);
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
    data.reset();
    empty->unreadableReason = platform::WhyNotRead(empty->unreadablePath);
    DetectDecoders(*empty);
    FinishRows(*empty);
    return empty;
}

std::unique_ptr<DiffData> DiffDataOfLines(ViewMode mode, const std::vector<std::string>& newLines,
                                          const std::vector<std::string>& oldLines) {
    auto data = std::make_unique<DiffData>();
    data->mode = mode;
    data->diff.SetLines(newLines, oldLines);
    DetectDecoders(*data);
    ComputePath(*data);
    FinishRows(*data);
    return data;
}

} // namespace viewer
