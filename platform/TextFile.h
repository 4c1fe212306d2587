#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads a whole present file (see PresentFile) into bytes. False when it cannot be
// opened, a read fails, or its size is beyond memory (FitsInMemory: then nothing is read).
bool ReadPresentFile(const std::string& path, std::string& bytes);

// Whether path names the null device, which diff and git hand over as the empty side of
// an added or a deleted file.
bool IsNullDevice(const std::string& path);

// Text-mode lines: a line ends at LF, a CR directly before the LF goes with it, a last
// line without LF is still a line. Bytes stay as they are (NUL and 0x1A included).
std::vector<std::string_view> SplitTextLines(std::string_view bytes);

} // namespace platform
