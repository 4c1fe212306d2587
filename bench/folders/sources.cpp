// A timing program, not a test: two folders compared through their tree sources (the
// path archives take, each folder read as a FolderSource, files told apart by size and
// digest), as the measure of what the folder passes, with their held folders and reader
// threads, gain over it. Prints the number of entries listed.
//
//     dirsift_source_compare NEW OLD
#include "engine/SourceComparison.h"
#include "treesource/FolderSource.h"

#include <cstdio>

namespace {

class QuietHost : public engine::RunHost {
public:
    bool ShowStatus(const engine::Progress&) override { return true; }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dirsift_source_compare NEW OLD\n");
        return 2;
    }
    engine::RunRequest request;
    request.roots = {argv[1], argv[2]};
    request.patterns = {"*"};
    QuietHost host;
    const treesource::FolderSource newTree(argv[1], false);
    const treesource::FolderSource oldTree(argv[2], false);
    const engine::RunResult result = engine::CompareSources(request, host, newTree, oldTree);
    std::printf("%zu\n", result.Entries().size());
    return result.outcome == engine::RunOutcome::Completed ? 0 : 2;
}
