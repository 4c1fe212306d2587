#pragma once

#include <cstdint>

namespace platform {

// Whether bytes could be held in memory at all: within the process's limits of address
// space and data and within the system's memory and swap. A file larger than that is
// refused by its size, before a byte of it is read.
bool FitsInMemory(uint64_t bytes);

} // namespace platform
