#include "platform/BatchMergeCopy.h"

namespace platform {

BatchMergeCopy::BatchMergeCopy(std::vector<BatchFile> files, std::string mergeRoot,
                               MergeCopyCalls calls)
    : m_files(std::move(files)) {
    calls.replaceWithoutBackup = nullptr;
    m_thread = std::thread([this, mergeRoot = std::move(mergeRoot), calls = std::move(calls)] {
        for (const BatchFile& file : m_files) {
            if (m_stop) {
                break;
            }
            m_results.push_back(
                {file.relPath, CopyToMerge(file.source, mergeRoot, file.relPath, true, calls)});
            ++m_done;
        }
        // Finish() joins the thread before it reads the results.
        m_end.Ended();
    });
}

BatchMergeCopy::~BatchMergeCopy() {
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
