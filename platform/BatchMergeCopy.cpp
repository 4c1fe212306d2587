/*
 * Copies files into a merge root one by one on a thread that the constructor starts; that thread
 * alone appends results, and Finish() joins it before moving them out, so they need no lock.
 */
#include "platform/BatchMergeCopy.h"

namespace platform {

BatchMergeCopy::BatchMergeCopy(std::vector<BatchFile> files, std::string mergeRoot,
                               MergeCopyCalls calls, BatchCopier copy)
    : m_files(std::move(files)) {
    calls.replaceWithoutBackup = nullptr;
    if (!copy) {
        copy = [](const BatchFile& file, const std::string& root, const MergeCopyCalls& given) {
            return CopyToMerge(file.source, root, file.relPath, true, given);
        };
    }
    m_thread = std::thread([this, mergeRoot = std::move(mergeRoot), calls = std::move(calls),
                            copy = std::move(copy)] {
        for (const BatchFile& file : m_files) {
            if (m_stop) {
                break;
            }
            m_results.push_back({file.relPath, copy(file, mergeRoot, calls)});
            // Counted after the result is stored, so a file still being copied is not yet in
            // Done().
            ++m_done;
        }
        // Finish() joins the thread before it reads the results.
        m_end.Ended();
    });
}

BatchMergeCopy::~BatchMergeCopy() {
    // After Finish() the thread is no longer joinable, and joining it again would throw.
    if (m_thread.joinable()) {
        RequestStop();
        Finish();
    }
}

std::vector<BatchFileResult> BatchMergeCopy::Finish() {
    m_thread.join();
    return std::move(m_results);
}

} // namespace platform
