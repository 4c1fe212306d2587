// A timing program for run.py, not a test: reads every byte of every regular file below
// the given directories once, on the given number of threads, as the floor of what a
// comparison that reads both trees can cost.
//
//     dirsift_read_all THREADS DIR...
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t kBlockBytes = 64 * 1024;

void ReadFiles(const std::vector<std::string>& files, std::atomic<size_t>& next) {
    std::vector<char> block(kBlockBytes);
    for (size_t i = next++; i < files.size(); i = next++) {
        const int fd = ::open(files[i].c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        while (::read(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s THREADS DIR...\n", argv[0]);
        return 2;
    }
    // Listed first, in one thread, as find lists them for cat.
    std::vector<std::string> files;
    for (int arg = 2; arg < argc; ++arg) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[arg])) {
            if (entry.is_regular_file() && !entry.is_symlink()) {
                files.push_back(entry.path().string());
            }
        }
    }
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < std::atoi(argv[1]); ++i) {
        threads.emplace_back(ReadFiles, std::cref(files), std::ref(next));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return 0;
}
