#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// How much more address space the process may map under its limit (RLIMIT_AS) now;
// nothing when it has no limit. A process that maps past it fails to allocate, and fails
// to start a thread.
std::optional<uint64_t> AddressSpaceLeft();

// What a thread started now takes of the address space at most: its stack and the
// malloc arena it gets.
uint64_t ThreadAddressSpace();

} // namespace platform
