/*
 * Opens the file once and asks everything of that descriptor, so size and times describe the same
 * file even if the path is replaced meanwhile.
 */
#include "platform/FileInfo.h"

#include "platform/PresentFile.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

std::optional<FileInfo> GetFileInfo(const std::string& path) {
    PresentFile file(path);
    struct stat st;
    if (!file.IsOpen() || ::fstat(file.Descriptor(), &st) != 0) {
        return std::nullopt;
    }
    FileInfo info;
    info.size = st.st_size;
    info.lastWriteTime = st.st_mtim.tv_sec;
    struct statx birth;
    // statx can succeed without a birth time; the mask tells.
    if (::statx(file.Descriptor(), "", AT_EMPTY_PATH, STATX_BTIME, &birth) == 0 &&
        (birth.stx_mask & STATX_BTIME) != 0) {
        info.creationTime = birth.stx_btime.tv_sec;
    }
    return info;
}

} // namespace platform
