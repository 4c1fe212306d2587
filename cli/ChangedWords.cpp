/*
 * Marks the differing words of one change block by handing MarkBlock views of its new and old
 * lines.
 */
#include "cli/ChangedWords.h"

#include <string_view>
#include <vector>

using namespace linediff;

namespace cli {

namespace {

// The views borrow the text of lines, which must outlive them; a count of 0 gives an empty list.
std::vector<std::string_view> Views(const LineList& lines, uint32_t first, uint32_t count) {
    std::vector<std::string_view> views;
    views.reserve(count);
    for (uint32_t i = first; i < first + count; ++i) {
        views.push_back(lines[i]);
    }
    return views;
}

} // namespace

BlockMarks MarkChangedWords(const CLineDiff& diff, const ChangeBlock& block) {
    return MarkBlock(
        Views(diff.NewLines(), block.First(LineSide::New), block.Count(LineSide::New)),
        Views(diff.OldLines(), block.First(LineSide::Old), block.Count(LineSide::Old)));
}

} // namespace cli
