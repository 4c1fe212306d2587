// The word marks of a paragraph-sized change: 20 lines of about 80 characters on each
// side, a few words changed in every line and the words re-flowed from the eighth line
// on, as an edited licence paragraph looks. The target: under 2 ms for the whole block
// (pairing and marks), in the line engine's terms and as the viewer works it out for a
// paint (its lines decoded, the marks in the decoded text's positions).
//
//     dirsift_word_marks [--benchmark_repetitions=N ...]

#include "linediff/BlockMarks.h"
#include "ui/viewer/WordMarkCache.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace linediff;

namespace {

const char* const kWords[] = {"the",     "licence", "grants", "you",     "freedom", "to",
                              "use,",    "study",   "share",  "and",     "improve", "this",
                              "program", "for",     "any",    "purpose", "without", "fee"};

// About 80 characters a line; every seventh word is changed on the old side, and the old
// lines from the eighth on start one word later.
std::vector<std::string> Paragraph(bool newSide) {
    std::vector<std::string> lines;
    std::string line;
    int word = 0;
    while (lines.size() < 20) {
        std::string next = kWords[word % std::size(kWords)];
        if (!newSide && word % 7 == 3) {
            next = "changed";
        }
        ++word;
        const size_t width = !newSide && lines.size() >= 7 ? 72 : 80;
        if (line.size() + next.size() + 1 > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + next;
    }
    return lines;
}

void MarkParagraph(benchmark::State& state) {
    const std::vector<std::string> newText = Paragraph(true);
    const std::vector<std::string> oldText = Paragraph(false);
    const std::vector<std::string_view> newLines(newText.begin(), newText.end());
    const std::vector<std::string_view> oldLines(oldText.begin(), oldText.end());
    size_t marked = 0;
    for (auto _ : state) {
        const BlockMarks marks = MarkBlock(newLines, oldLines);
        for (const auto& spans : marks.newMarks) {
            marked += spans.size();
        }
        benchmark::DoNotOptimize(marked);
    }
    state.counters["spans"] =
        benchmark::Counter(static_cast<double>(marked), benchmark::Counter::kAvgIterations);
}

// A common line before and after the paragraph, as in a file; every line of both sides
// asked for, from a cache made afresh.
void MarkParagraphInTheViewer(benchmark::State& state) {
    std::vector<std::string> newText = Paragraph(true);
    std::vector<std::string> oldText = Paragraph(false);
    for (auto* text : {&newText, &oldText}) {
        text->insert(text->begin(), "before");
        text->push_back("after");
    }
    const std::shared_ptr<const viewer::DiffData> data =
        viewer::DiffDataOfLines(viewer::ViewMode::Difference, newText, oldText);
    size_t marked = 0;
    for (auto _ : state) {
        viewer::WordMarkCache cache(data);
        for (uint32_t line = 1; line <= 20; ++line) {
            marked += cache.Marks(linediff::LineSide::New, line).size() +
                      cache.Marks(linediff::LineSide::Old, line).size();
        }
        benchmark::DoNotOptimize(marked);
    }
}

} // namespace

BENCHMARK(MarkParagraph)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkParagraphInTheViewer)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
