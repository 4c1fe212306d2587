#pragma once

#include <string>
#include <string_view>

namespace platform {

// Replaces the file at path with bytes: written to a temporary file beside it, flushed,
// then renamed over it (TempFile), so a reader never sees a half-written file. False (and errno
// set) when any step fails; the old file is then left as it was. A symbolic link is
// kept: the file it names is replaced.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace platform
