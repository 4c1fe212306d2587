#pragma once

#include "platform/EndCallback.h"
#include "platform/MergeCopy.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// One file of a batch: the new file and its path below the merge root.
struct BatchFile {
    std::string source;
    std::string relPath;
};

// How one file of a batch went.
struct BatchFileResult {
    std::string relPath;
    MergeResult result;
};

// How one file of a batch is copied into the merge root (levels made as needed).
using BatchCopier = std::function<MergeResult(const BatchFile& file, const std::string& mergeRoot,
                                              const MergeCopyCalls& calls)>;

// Merge copies of many files, one after the other on a thread of their own, each by copy
// (CopyToMerge when none is given; a caller whose files may be an archive's members gives
// its own). A merge file that no trash can take is kept as it is (Declined): nobody is
// asked in the middle of a batch. Stop takes effect between two files, never inside one,
// so every merge file is either the old or the new one.
class BatchMergeCopy {
public:
    BatchMergeCopy(std::vector<BatchFile> files, std::string mergeRoot,
                   MergeCopyCalls calls = {}, BatchCopier copy = {});
    // Stops after the file being copied and waits.
    ~BatchMergeCopy();
    BatchMergeCopy(const BatchMergeCopy&) = delete;
    BatchMergeCopy& operator=(const BatchMergeCopy&) = delete;

    void RequestStop() { m_stop = true; }
    // How many files have been copied or tried so far.
    size_t Done() const { return m_done; }
    size_t Total() const { return m_files.size(); }

    // Calls back once when the batch has ended: on its thread, or at once on the
    // caller's when it has ended already.
    void OnFinished(std::function<void()> callback) { m_end.Set(std::move(callback)); }

    // Waits for the end and hands over the result of each file tried, in order (once);
    // after a stop, the files not reached are not among them.
    std::vector<BatchFileResult> Finish();

private:
    std::vector<BatchFile> m_files;
    std::vector<BatchFileResult> m_results;
    std::atomic<bool> m_stop = false;
    std::atomic<size_t> m_done = 0;
    EndCallback m_end;
    std::thread m_thread;
};

} // namespace platform
