#pragma once

#include "linediff/CLineDiff.h"
#include "linediff/DiffRuns.h"
#include "linediff/LineEndDifference.h"
#include "platform/ReadFailure.h"
#include "ui/viewer/SideDecoder.h"

#include <memory>
#include <string>
#include <vector>

namespace viewer {

// What the viewer shows, decided once from which roots are set.
enum class ViewMode { Difference, NewOnly, OldOnly, None };

ViewMode ChooseMode(const std::string& newRoot, const std::string& oldRoot);
// Whether the mode shows the new file, the old file.
bool ShowsNewSide(ViewMode mode);
bool ShowsOldSide(ViewMode mode);

// The kind of a shown line. A filler is the grey room that faces the other side's lines
// of a block of changes in the two-column view.
enum class RowKind { Common, Added, Deleted, Listing, Filler };

// A row of the difference: its kind and the line of each file that its number columns
// show (1-based; for the side a row does not show, the last line before it).
struct RowPlace {
    RowKind kind;
    uint32_t newLine;
    uint32_t oldLine;
};

// A file shown by its size instead of its lines: one with a NUL byte in its first 8 KiB
// that does not read as UTF-16.
struct BinarySide {
    bool binary = false;
    uint64_t size = 0;
};

// The lines of both files and, in the difference mode, the engine's runs: everything the
// view draws from. Made off the window's thread, then only read.
struct DiffData {
    ViewMode mode = ViewMode::None;
    bool readOk = true;
    std::string unreadablePath;             // the first file that could not be read
    platform::ReadFailure unreadableReason; // and why
    std::array<BinarySide, linediff::kLineSides> binary; // by side
    // In the difference mode: whether the bytes are equal (of binary files too), and
    // whether the line ends alone differ.
    bool bytesEqual = false;
    linediff::LineEndDifference lineEnds = linediff::LineEndDifference::None;
    // Two files of different encodings whose lines read as the same text.
    bool sameTextOtherEncoding = false;
    linediff::CLineDiff diff;
    std::array<SideDecoder, linediff::kLineSides> decoders; // by side
    uint32_t rowCount = 0;
    std::vector<linediff::DiffRun> runs;
    std::vector<uint32_t> runRows; // the row each run starts at
    // At least as many columns as the widest shown line needs (tabs at 8 columns).
    uint32_t widestColumns = 0;

    const BinarySide& Binary(linediff::LineSide side) const { return binary[Index(side)]; }
    BinarySide& Binary(linediff::LineSide side) { return binary[Index(side)]; }
    const SideDecoder& Decoder(linediff::LineSide side) const { return decoders[Index(side)]; }
    SideDecoder& Decoder(linediff::LineSide side) { return decoders[Index(side)]; }

    bool AnyBinary() const { return binary[0].binary || binary[1].binary; }
    // A row of a run that the options leave out of the changes is common.
    RowKind Kind(uint32_t row) const;
    // In the difference mode only.
    RowPlace Place(uint32_t row) const;
};

// Reads the files that the mode needs and computes their difference. A file that cannot
// be read (missing, not a regular file, too large for memory) gives no rows at all, and
// neither does a pair with a binary file. Lines are compared under options. The stop is
// asked between the stages and at the engine's checkpoints; a stop asked for ends the
// work with linediff::Stopped.
std::unique_ptr<DiffData> LoadDiffData(ViewMode mode, const std::string& newPath,
                                       const std::string& oldPath,
                                       const linediff::LineOptions& options = {},
                                       linediff::StopCheck* stop = nullptr);

// The address space the viewer's window may still need when it paints: Qt's paint may
// start a thread for each core, and hold images of the screen's size. Under a limit of
// the address space, LoadDiffData refuses as too large what would leave less.
uint64_t WindowAddressSpace();

// The same from lines in memory.
std::unique_ptr<DiffData> DiffDataOfLines(ViewMode mode, const std::vector<std::string>& newLines,
                                          const std::vector<std::string>& oldLines);

} // namespace viewer
