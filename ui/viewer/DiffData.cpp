#include "ui/viewer/DiffData.h"

#include "engine/ArchiveMember.h"
#include "linediff/LineColumns.h"
#include "platform/AddressSpace.h"
#include "platform/DisplayWidth.h"
#include "platform/ReadFailure.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <thread>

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

bool IsUtf16(platform::TextEncoding encoding) {
    return encoding == platform::TextEncoding::Utf16Le ||
           encoding == platform::TextEncoding::Utf16Be;
}

// A UTF-16 file's lines end at its units' line feeds, not at every byte 0x0A.
void DetectDecoders(DiffData& data) {
    data.Decoder(LineSide::New) = DetectDecoder(data.diff.NewLines());
    data.Decoder(LineSide::Old) = DetectDecoder(data.diff.OldLines());
    for (const LineSide side : {LineSide::New, LineSide::Old}) {
        const platform::TextEncoding encoding = data.Decoder(side).encoding;
        if (IsUtf16(encoding)) {
            data.diff.SplitAsUtf16(side == LineSide::New,
                                   encoding == platform::TextEncoding::Utf16Le);
        }
    }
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
        judge(diff.NewLines(), data.Decoder(LineSide::New), data.Binary(LineSide::New));
    }
    if (ShowsOldSide(data.mode)) {
        judge(diff.OldLines(), data.Decoder(LineSide::Old), data.Binary(LineSide::Old));
    }
}

// The whole file as text, CR LF read as LF as the lines read it: two files of equal texts
// have equal lines.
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
    if (data.Decoder(LineSide::New).encoding == data.Decoder(LineSide::Old).encoding) {
        return false;
    }
    if (newLines.Count() != oldLines.Count()) {
        return false;
    }
    for (uint32_t i = 0; i < newLines.Count(); ++i) {
        if (newLines[i] != oldLines[i]) {
            if (data.Decoder(LineSide::New).Decode(newLines[i]) !=
                data.Decoder(LineSide::Old).Decode(oldLines[i])) {
                return false;
            }
            break;
        }
    }
    return WholeText(newLines, data.Decoder(LineSide::New)) ==
           WholeText(oldLines, data.Decoder(LineSide::Old));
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
        // Files whose texts are the same have only common lines, as a CR LF file and its LF
        // copy have.
        if (data.sameTextOtherEncoding) {
            data.runs = {DiffRun{RunKind::Common, 0, 0, diff.NewCount()}};
        } else {
            data.runs = diff.Runs();
        }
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
    data.widestColumns =
        LineColumns::kRunWidth + 2 * digits +
        std::max(WidestLine(diff.NewLines(), data.Decoder(LineSide::New).encoding),
                 WidestLine(diff.OldLines(), data.Decoder(LineSide::Old).encoding));
}

void ComputePath(DiffData& data) {
    if (data.mode == ViewMode::Difference && !data.AnyBinary() && !data.sameTextOtherEncoding) {
        data.diff.Compute();
    }
}

// A side's file: of the disk, or a member of an archive that the path leads into.
bool LoadSide(DiffData& data, const std::string& path, bool isNew) {
    if (const std::optional<engine::ArchivePath> member = engine::SplitArchivePath(path)) {
        std::string bytes;
        return engine::ReadArchiveMember(*member, bytes) == 0 &&
               (isNew ? data.diff.LoadNewBytes(std::move(bytes))
                      : data.diff.LoadOldBytes(std::move(bytes)));
    }
    return isNew ? data.diff.LoadNewFile(path) : data.diff.LoadOldFile(path);
}

bool LoadSides(DiffData& data, const std::string& newPath, const std::string& oldPath) {
    if (ShowsNewSide(data.mode) && !LoadSide(data, newPath, true)) {
        data.unreadablePath = newPath;
    } else if (ShowsOldSide(data.mode) && !LoadSide(data, oldPath, false)) {
        data.unreadablePath = oldPath;
    }
    return data.unreadablePath.empty();
}

uint64_t FileSize(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<uint64_t>(size);
}

// The bytes of the files the mode reads, as they are now.
uint64_t FileBytes(ViewMode mode, const std::string& newPath, const std::string& oldPath) {
    return (ShowsNewSide(mode) ? FileSize(newPath) : 0) + (ShowsOldSide(mode) ? FileSize(oldPath) : 0);
}

// Of the files the mode reads, the one a shortage of room is laid to.
std::string LargerFile(ViewMode mode, const std::string& newPath, const std::string& oldPath) {
    if (!ShowsOldSide(mode)) {
        return newPath;
    }
    if (!ShowsNewSide(mode)) {
        return oldPath;
    }
    return FileSize(newPath) >= FileSize(oldPath) ? newPath : oldPath;
}

// Under a limit of the address space, the data of the files must leave the window the
// room its paint needs: Qt's paint starts threads, and waits for ever for one that
// could not be started.
bool LeavesRoomForTheWindow(uint64_t bytesToRead) {
    const std::optional<uint64_t> left = platform::AddressSpaceLeft();
    return !left || *left >= bytesToRead + WindowAddressSpace();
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
        return {RowKind::Added, run.First(LineSide::New) + line, run.First(LineSide::Old)};
    case RunKind::Deleted:
        return {RowKind::Deleted, run.First(LineSide::New), run.First(LineSide::Old) + line};
    case RunKind::Common:
        break;
    }
    return {RowKind::Common, run.First(LineSide::New) + line, run.First(LineSide::Old) + line};
}

uint64_t WindowAddressSpace() {
    constexpr uint64_t kImageBytes = uint64_t(64) << 20;
    const uint64_t cores = std::max(1u, std::thread::hardware_concurrency());
    return kImageBytes + cores * platform::ThreadAddressSpace();
}

std::unique_ptr<DiffData> LoadDiffData(ViewMode mode, const std::string& newPath,
                                       const std::string& oldPath, const LineOptions& options,
                                       StopCheck* stop) {
    auto data = std::make_unique<DiffData>();
    data->mode = mode;
    data->diff.SetOptions(options);
    data->diff.SetStopCheck(stop);
    bool outOfMemory = false;
    bool tooLarge = false;
    try {
        if (!LeavesRoomForTheWindow(FileBytes(data->mode, newPath, oldPath))) {
            tooLarge = true;
        } else if (LoadSides(*data, newPath, oldPath)) {
            CheckForStop(stop);
            DetectDecoders(*data);
            JudgeBinary(*data);
            CompareBytes(*data);
            CheckForStop(stop);
            ComputePath(*data);
            CheckForStop(stop);
            FinishRows(*data);
            data->diff.SetStopCheck(nullptr);
            if (LeavesRoomForTheWindow(0)) {
                return data;
            }
            tooLarge = true;
        }
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
        if (data->unreadablePath.empty()) {
            data->unreadablePath = mode == ViewMode::OldOnly ? oldPath : newPath;
        }
    }
    outOfMemory = outOfMemory || data->diff.RanOutOfMemory();
    if (tooLarge) {
        data->unreadablePath = LargerFile(mode, newPath, oldPath);
    }
    // Nothing of a pair that could not be read in full is shown.
    auto empty = std::make_unique<DiffData>();
    empty->mode = mode;
    empty->readOk = false;
    empty->unreadablePath = std::move(data->unreadablePath);
    data.reset();
    // Memory that ran short is known; only another failure needs the file looked at.
    empty->unreadableReason = outOfMemory || tooLarge
                                  ? platform::ReadFailure{platform::ReadFailure::Kind::TooLarge}
                                  : platform::WhyNotRead(empty->unreadablePath);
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
