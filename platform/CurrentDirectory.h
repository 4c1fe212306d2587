#pragma once

#include <optional>
#include <string>

namespace platform {

// The current directory as the shell shows it: $PWD when that names it (so a directory
// reached through a link keeps the link's name), else the one the system gives.
std::string CurrentDirectory();

// A path below the current directory made absolute without resolving links: the
// current directory, "/" and the path, without its "." components. ".." stays, since
// only the file system knows where it leads behind a link.
std::string AbsolutePath(const std::string& path);

// The path with every link, "." and ".." resolved (realpath); nothing when it cannot be
// resolved (it does not exist, or a directory on the way cannot be searched).
std::optional<std::string> ResolvedPath(const std::string& path);

} // namespace platform
