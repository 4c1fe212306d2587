#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace platform {

// What the properties dialogs show of one file.
struct FileInfo {
    int64_t size = 0;
    // The birth time, where the file system records one.
    std::optional<time_t> creationTime;
    time_t lastWriteTime = 0;
};

// The facts of a regular file (also behind a link) that can be opened for reading;
// nothing for a missing or unreadable file, a directory, a FIFO or a device. Never blocks.
std::optional<FileInfo> GetFileInfo(const std::string& path);

} // namespace platform
