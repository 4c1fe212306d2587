#pragma once

#include <cstddef>

namespace platform {

// Asks the kernel to back the 2 MiB-aligned part of a buffer that nothing has touched yet
// with huge pages. Filling a buffer of many megabytes page by page costs more in faults
// than in writes; this is advice only, and on failure nothing changes. Buffers of less
// than 16 MiB get none.
void AdviseHugePages(void* data, size_t bytes);

// Reserves room for count elements and gives the new room that advice.
template <typename Container> void ReserveLarge(Container& container, size_t count) {
    if (count <= container.capacity()) {
        return;
    }
    container.reserve(count);
    AdviseHugePages(container.data(), container.capacity() * sizeof(*container.data()));
}

} // namespace platform
