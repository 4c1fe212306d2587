#pragma once

#include <string>

namespace platform {

// Whether path names a stream that can be read only once: "-" (standard input) or a
// FIFO, also one reached through /dev/fd/N, as a shell's process substitution gives it.
bool IsStreamInput(const std::string& path);

// Reads the whole of what path names: standard input for "-", a FIFO until its writer
// closes it (waiting for one to open it), else a present file (see PresentFile), the
// null device as an empty file. 0, or the errno of the failure (EISDIR for a
// directory, ENOMEM when it does not fit in memory).
int ReadWholeInput(const std::string& path, std::string& bytes);

} // namespace platform
