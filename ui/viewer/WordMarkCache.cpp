/*
 * Works out which parts of changed lines to mark, on demand, and remembers the results. A request
 * finds the block of changes around the line, then the line's partner on the other side, compares
 * the two texts and stores marks for both, so that the partner's own request is only a lookup.
 * Pairings are remembered by block and marks by side and line. Both stores are emptied when full
 * and fill again from the unchanged difference data.
 */
#include "ui/viewer/WordMarkCache.h"

#include "linediff/LinePairing.h"
#include "linediff/WordMarks.h"

#include <algorithm>
#include <array>

using namespace linediff;

namespace viewer {

namespace {

// Enough for the lines of many screens; past it the cache starts again.
constexpr size_t kMostMarkedLines = 1 << 16;
constexpr size_t kMostPairedBlocks = 1 << 10;

uint64_t Key(LineSide side, uint32_t line) {
    return uint64_t(line) << 1 | (side == LineSide::New ? 1 : 0);
}

LineSide Other(LineSide side) {
    return side == LineSide::New ? LineSide::Old : LineSide::New;
}

// UTF-8 offsets to UTF-16 positions: a four-byte sequence is a surrogate pair.
int Utf16Position(const std::string& text, uint32_t byte, uint32_t& fromByte, int& fromPos) {
    // Carries on from the last call's byte and position, so offsets must not go down. Lead bytes
    // count and continuation bytes do not: after a two-byte and a four-byte character, byte 6 is
    // position 3.
    for (; fromByte < byte; ++fromByte) {
        const auto c = static_cast<unsigned char>(text[fromByte]);
        fromPos += (c & 0xC0) == 0x80 ? 0 : c >= 0xF0 ? 2 : 1;
    }
    return fromPos;
}

} // namespace

// m_blocks is built from m_data, so m_data must stay declared first. The blocks must not move or
// change afterwards, as their addresses are the keys of m_paired.
WordMarkCache::WordMarkCache(std::shared_ptr<const DiffData> data)
    : m_data(std::move(data)), m_blocks(ChangeBlocks(m_data->runs)) {}

const ChangeBlock* WordMarkCache::BlockOf(LineSide side, uint32_t line) const {
    // Finds the first block starting after the line; only the one before it can hold the line,
    // which needs blocks in ascending order. A block of 3 lines from 10 holds 12 but not 13, and
    // one with no lines on this side holds none.
    const auto after =
        std::upper_bound(m_blocks.begin(), m_blocks.end(), line,
                         [side](uint32_t l, const ChangeBlock& b) { return l < b.First(side); });
    if (after == m_blocks.begin()) {
        return nullptr;
    }
    const ChangeBlock& block = *(after - 1);
    return line - block.First(side) < block.Count(side) ? &block : nullptr;
}

std::optional<std::string> WordMarkCache::Comparable(LineSide side, uint32_t line) const {
    const std::string_view bytes = m_data->diff.Lines(side)[line];
    // Measured on the file's own bytes, so a line over the limit is not even decoded.
    if (bytes.size() > kWordMarkLineLimit) {
        return std::nullopt;
    }
    return m_data->Decoder(side).Decode(bytes).toStdString();
}

uint64_t WordMarkCache::Bytes(LineSide side, const ChangeBlock& block) const {
    const LineList& lines = m_data->diff.Lines(side);
    uint64_t bytes = 0;
    for (uint32_t i = block.First(side); i < block.First(side) + block.Count(side); ++i) {
        bytes += lines[i].size();
    }
    return bytes;
}

const WordMarkCache::Block& WordMarkCache::Paired(const ChangeBlock& block) {
    if (const auto found = m_paired.find(&block); found != m_paired.end()) {
        return found->second;
    }
    // Emptied before the new entry is made; references from earlier calls end here.
    if (m_paired.size() >= kMostPairedBlocks) {
        m_paired.clear();
    }
    Block& paired = m_paired[&block];
    paired.byPosition = block.Count(LineSide::New) * block.Count(LineSide::Old) > kPairingCells ||
                        PairsByPosition(block.Count(LineSide::New), Bytes(LineSide::New, block),
                                        block.Count(LineSide::Old), Bytes(LineSide::Old, block));
    // The partner lists stay empty; Partner then compares lines one at a time as they are asked
    // for.
    if (paired.byPosition) {
        return paired;
    }
    // A line too long to compare is paired with none: it has no words.
    std::vector<std::string> newText, oldText;
    for (uint32_t i = 0; i < block.Count(LineSide::New); ++i) {
        newText.push_back(
            Comparable(LineSide::New, block.First(LineSide::New) + i).value_or(std::string()));
    }
    for (uint32_t i = 0; i < block.Count(LineSide::Old); ++i) {
        oldText.push_back(
            Comparable(LineSide::Old, block.First(LineSide::Old) + i).value_or(std::string()));
    }
    // These views point into the strings above, so both vectors must be complete by now and
    // outlive the pairing.
    const std::vector<std::string_view> newLines(newText.begin(), newText.end());
    const std::vector<std::string_view> oldLines(oldText.begin(), oldText.end());
    paired.newPartners = PairLines(newLines, oldLines);
    // Turns the pairing round for lookups from the old side: new partners none, 0, 2 over three
    // old lines give old partners 1, none, 2.
    paired.oldPartners.assign(block.Count(LineSide::Old), kNoPartner);
    for (uint32_t i = 0; i < block.Count(LineSide::New); ++i) {
        if (paired.newPartners[i] != kNoPartner) {
            paired.oldPartners[paired.newPartners[i]] = i;
        }
    }
    return paired;
}

// Takes and returns indexes within the block, not line numbers of the file.
uint32_t WordMarkCache::Partner(const ChangeBlock& block, LineSide side, uint32_t index) {
    const Block& paired = Paired(block);
    if (!paired.byPosition) {
        return (side == LineSide::New ? paired.newPartners : paired.oldPartners)[index];
    }
    if (index >= block.Count(Other(side))) {
        return kNoPartner;
    }
    const auto newLine = Comparable(LineSide::New, block.First(LineSide::New) + index);
    const auto oldLine = Comparable(LineSide::Old, block.First(LineSide::Old) + index);
    return newLine && oldLine && LinesAlike(*newLine, *oldLine) ? index : kNoPartner;
}

void WordMarkCache::Store(LineSide side, uint32_t line, const std::string& text,
                          const std::vector<ByteSpan>& spans) {
    std::vector<MarkSpan> marks;
    uint32_t byte = 0;
    int position = 0;
    // Spans must come in ascending order, since one walk through the text serves them all.
    for (const ByteSpan& span : spans) {
        const int begin = Utf16Position(text, span.begin, byte, position);
        marks.push_back({begin, Utf16Position(text, span.end, byte, position)});
    }
    m_marks[Key(side, line)] = std::move(marks);
}

const std::vector<MarkSpan>& WordMarkCache::Marks(LineSide side, uint32_t line) {
    if (const auto found = m_marks.find(Key(side, line)); found != m_marks.end()) {
        return found->second;
    }
    // Done before anything is stored, so that the pair's two entries stay together. A returned
    // reference holds only until a later call empties the cache.
    if (m_marks.size() >= kMostMarkedLines) {
        m_marks.clear();
    }
    const ChangeBlock* block = BlockOf(side, line);
    const uint32_t index = block ? line - block->First(side) : 0;
    const uint32_t partner = block ? Partner(*block, side, index) : kNoPartner;
    if (partner == kNoPartner) {
        // Creates an empty entry, so the next paint does not look for a partner again.
        return m_marks[Key(side, line)];
    }
    // The line and its partner, by side.
    std::array<uint32_t, kLineSides> lines;
    lines[Index(side)] = line;
    lines[Index(Other(side))] = block->First(Other(side)) + partner;
    const uint32_t newLine = lines[Index(LineSide::New)];
    const uint32_t oldLine = lines[Index(LineSide::Old)];
    const auto newText = Comparable(LineSide::New, newLine);
    const auto oldText = Comparable(LineSide::Old, oldLine);
    if (!newText || !oldText) {
        return m_marks[Key(side, line)];
    }
    // No result is stored as empty marks for both lines, which keeps the pair from being compared
    // again.
    const std::optional<LineMarks> marks = MarkWords(*newText, *oldText);
    Store(LineSide::New, newLine, *newText, marks ? marks->newSpans : std::vector<ByteSpan>());
    Store(LineSide::Old, oldLine, *oldText, marks ? marks->oldSpans : std::vector<ByteSpan>());
    return m_marks[Key(side, line)];
}

} // namespace viewer
