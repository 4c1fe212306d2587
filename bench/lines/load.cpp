// A file's bytes split into the line list, as every difference starts: the bytes are in
// memory already, so this is the split alone, in bytes a second.
//
//     dirsift_line_load FILE [--benchmark_repetitions=N ...]

#include "linediff/LineList.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

std::string g_bytes;

void LoadLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::string bytes = g_bytes;
        linediff::LineList lines;
        state.ResumeTiming();
        lines.Load(std::move(bytes));
        benchmark::DoNotOptimize(lines.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_bytes.size()));
}

BENCHMARK(LoadLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2 || !platform::ReadPresentFile(argv[1], g_bytes)) {
        std::fprintf(stderr, "usage: dirsift_line_load FILE [benchmark options]\n");
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
