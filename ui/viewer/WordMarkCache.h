#pragma once

#include "linediff/BlockMarks.h"
#include "ui/viewer/DiffData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace viewer {

// A marked part of a file's line as the viewer shows it: UTF-16 positions of the
// decoded line, its columns not counted.
struct MarkSpan {
    int begin;
    int end;

    bool operator==(const MarkSpan&) const = default;
};

// The word marks of the changed lines of a difference (MarkWords of each pair that
// PairLines finds in a block of changes), worked out when a line is first painted and
// kept for the next paints. Lines are compared as decoded, whatever each file's
// encoding. Shared by the panes of the two-column view: a pair's marks serve both.
class WordMarkCache {
public:
    explicit WordMarkCache(std::shared_ptr<const DiffData> data);

    // The marks of a line of an added (new side) or deleted (old side) run; none for a
    // line without a partner or too long to compare.
    const std::vector<MarkSpan>& Marks(linediff::LineSide side, uint32_t line);

private:
    struct Block {
        bool byPosition = false;
        // Within the block, each new line's old partner and each old line's new one;
        // empty for a block paired by position.
        std::vector<uint32_t> newPartners;
        std::vector<uint32_t> oldPartners;
    };

    // The block of a changed line, or nothing.
    const linediff::ChangeBlock* BlockOf(linediff::LineSide side, uint32_t line) const;
    const Block& Paired(const linediff::ChangeBlock& block);
    // The bytes of a block's lines of one side.
    uint64_t Bytes(linediff::LineSide side, const linediff::ChangeBlock& block) const;
    uint32_t Partner(const linediff::ChangeBlock& block, linediff::LineSide side, uint32_t index);
    // A line decoded and coded again as UTF-8; nothing for one too long to compare.
    std::optional<std::string> Comparable(linediff::LineSide side, uint32_t line) const;
    void Store(linediff::LineSide side, uint32_t line, const std::string& text,
               const std::vector<linediff::ByteSpan>& spans);

    std::shared_ptr<const DiffData> m_data;
    std::vector<linediff::ChangeBlock> m_blocks;
    std::unordered_map<const linediff::ChangeBlock*, Block> m_paired;
    std::unordered_map<uint64_t, std::vector<MarkSpan>> m_marks;
};

} // namespace viewer
