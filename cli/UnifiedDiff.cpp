#include "cli/UnifiedDiff.h"

#include "cli/ChangedWords.h"
#include "linediff/DiffRuns.h"
#include "platform/NameEscape.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

using namespace linediff;

namespace cli {

namespace {

// git's colours: the file names bold, the hunk headers cyan, old lines red, new lines
// green, their changed words in reverse video.
constexpr std::string_view kNamesColour = "\x1b[1m";
constexpr std::string_view kHunkColour = "\x1b[36m";
constexpr std::string_view kOldColour = "\x1b[31m";
constexpr std::string_view kNewColour = "\x1b[32m";
constexpr std::string_view kWordOn = "\x1b[7m";
constexpr std::string_view kWordOff = "\x1b[27m";
constexpr std::string_view kPlain = "\x1b[m";

// The changes, in blocks between common lines.
struct Changes {
    const std::vector<DiffRun>& runs;
    std::vector<ChangeBlock> blocks = ChangeBlocks(runs);

    // Whether the options leave the whole block out (-B).
    bool Ignored(const ChangeBlock& block) const {
        return std::all_of(runs.begin() + block.firstRun,
                           runs.begin() + block.firstRun + block.runCount,
                           [](const DiffRun& run) { return run.ignored; });
    }
};

// A hunk's range of one file: "start,count", the start alone for one line, and for none
// the line before it, as diff writes them.
std::string Range(uint32_t begin, uint32_t end) {
    const uint32_t count = end - begin;
    const std::string start = std::to_string(count == 0 ? begin : begin + 1);
    return count == 1 ? start : start + "," + std::to_string(count);
}

class UnifiedWriter {
public:
    UnifiedWriter(const CLineDiff& diff, const UnifiedOptions& options, PieceOutput& out)
        : m_diff(diff), m_options(options), m_out(out) {}

    void Names() {
        for (const auto& [marker, label] :
             {std::pair{"--- ", &m_options.oldLabel}, std::pair{"+++ ", &m_options.newLabel}}) {
            Colour(kNamesColour);
            m_out.Put(marker);
            m_out.PutText(*label);
            EndLine();
        }
    }

    // The hunk of blocks [first, last], with their context.
    void Hunk(const std::vector<ChangeBlock>& blocks, size_t first, size_t last) {
        const uint32_t context = m_options.context;
        const ChangeBlock& head = blocks[first];
        const ChangeBlock& tail = blocks[last];
        // Only common lines lie before the first block and after the last one of a hunk,
        // as many on either side.
        const uint32_t lead = std::min(context, head.First(LineSide::Old));
        const uint32_t tailEnd = tail.First(LineSide::Old) + tail.Count(LineSide::Old);
        const uint32_t trail = std::min(context, m_diff.OldCount() - tailEnd);
        Colour(kHunkColour);
        m_out.Put("@@ -" + Range(head.First(LineSide::Old) - lead, tailEnd + trail) + " +" +
                  Range(head.First(LineSide::New) - lead,
                        tail.First(LineSide::New) + tail.Count(LineSide::New) + trail) +
                  " @@");
        EndLine();
        uint32_t old = head.First(LineSide::Old) - lead;
        for (size_t b = first; b <= last; ++b) {
            Common(old, blocks[b].First(LineSide::Old));
            Block(blocks[b]);
            old = blocks[b].First(LineSide::Old) + blocks[b].Count(LineSide::Old);
        }
        Common(old, tailEnd + trail);
    }

private:
    void Common(uint32_t first, uint32_t end) {
        for (uint32_t i = first; i < end; ++i) {
            Line(' ', m_diff.OldLines(), i, {});
        }
    }

    void Block(const ChangeBlock& block) {
        const BlockMarks marks = m_options.colour ? MarkChangedWords(m_diff, block) : BlockMarks();
        for (uint32_t i = 0; i < block.Count(LineSide::Old); ++i) {
            Line('-', m_diff.OldLines(), block.First(LineSide::Old) + i,
                 marks.oldMarks.empty() ? std::span<const ByteSpan>() : marks.oldMarks[i]);
        }
        for (uint32_t i = 0; i < block.Count(LineSide::New); ++i) {
            Line('+', m_diff.NewLines(), block.First(LineSide::New) + i,
                 marks.newMarks.empty() ? std::span<const ByteSpan>() : marks.newMarks[i]);
        }
    }

    // One line of a file with its CR, the words of spans marked.
    void Line(char marker, const LineList& lines, uint32_t i, std::span<const ByteSpan> spans) {
        Colour(marker == '-' ? kOldColour : marker == '+' ? kNewColour : std::string_view());
        m_out.Put(std::string_view(&marker, 1));
        m_out.PutMarked(lines[i], spans, kWordOn, kWordOff);
        const std::string_view end = lines.End(i);
        if (end.size() == 2 && m_options.showsCr) {
            m_out.PutText("\r");
        }
        EndLine();
        if (end.empty()) {
            m_out.Put("\\ No newline at end of file\n");
        }
    }

    void Colour(std::string_view colour) {
        m_coloured = m_options.colour && !colour.empty();
        if (m_coloured) {
            m_out.Put(colour);
        }
    }

    void EndLine() {
        if (m_coloured) {
            m_out.Put(kPlain);
        }
        m_out.Put("\n");
        m_coloured = false;
    }

    const CLineDiff& m_diff;
    const UnifiedOptions& m_options;
    PieceOutput& m_out;
    bool m_coloured = false;
};

} // namespace

bool WriteUnifiedDiff(const CLineDiff& diff, const std::vector<DiffRun>& runs,
                      const UnifiedOptions& options, PieceOutput& out) {
    const Changes changes{runs};
    const std::vector<ChangeBlock>& blocks = changes.blocks;
    UnifiedWriter writer(diff, options, out);
    bool written = false;
    // Blocks whose contexts would meet or overlap share a hunk; a hunk of blocks that the
    // options leave out is not written, while one beside a change shows with it.
    const uint64_t joined = 2 * uint64_t(options.context);
    for (size_t first = 0; first < blocks.size();) {
        size_t last = first;
        bool counts = !changes.Ignored(blocks[first]);
        while (last + 1 < blocks.size() &&
               blocks[last + 1].First(LineSide::Old) -
                       (blocks[last].First(LineSide::Old) + blocks[last].Count(LineSide::Old)) <=
                   joined) {
            ++last;
            counts = counts || !changes.Ignored(blocks[last]);
        }
        if (counts) {
            if (!written) {
                writer.Names();
                written = true;
            }
            writer.Hunk(blocks, first, last);
        }
        first = last + 1;
    }
    return written;
}

std::string UnifiedLabel(const std::string& path) {
    return UnifiedLabel(path, path);
}

std::string UnifiedLabel(const std::string& name, const std::string& path) {
    struct stat status {};
    if (!path.empty() && ::stat(path.c_str(), &status) != 0) {
        return platform::EscapeName(name, platform::NameEscape::DiffHeader);
    }
    return UnifiedLabel(name, status.st_mtim);
}

std::string UnifiedLabel(const std::string& name, const timespec& modified) {
    std::string label = platform::EscapeName(name, platform::NameEscape::DiffHeader);
    struct tm local;
    if (!::localtime_r(&modified.tv_sec, &local)) {
        return label;
    }
    char when[64];
    const size_t seconds = std::strftime(when, sizeof when, "\t%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(when + seconds, sizeof when - seconds, ".%09ld",
                  static_cast<long>(modified.tv_nsec));
    const size_t withNanos = seconds + 10;
    std::strftime(when + withNanos, sizeof when - withNanos, " %z", &local);
    return label + when;
}

} // namespace cli
