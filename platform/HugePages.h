#pragma once

#include <cstddef>

namespace platform {

// Asks the kernel to back the 2 MiB-aligned part of a buffer that nothing has touched yet
// with huge pages. Filling a buffer of many megabytes page by page costs more in faults
// than in writes; this is advice only, and on failure nothing changes. Buffers of less
// than 16 MiB get none; the answer is whether this one got it.
bool AdviseHugePages(void* data, size_t bytes);

// Has the kernel map the whole pages of a buffer that is about to be written all over at
// once, in one call rather than one fault per page; nothing for a buffer under 1 MiB, and
// nothing changes where the kernel cannot.
void MapPagesAhead(void* data, size_t bytes);

// Reserves room for count elements, all of which the caller is about to write, and gives
// the new room huge pages, or maps its pages ahead.
template <typename Container> void ReserveLarge(Container& container, size_t count) {
    if (count <= container.capacity()) {
        return;
    }
    container.reserve(count);
    const size_t bytes = container.capacity() * sizeof(*container.data());
    if (!AdviseHugePages(container.data(), bytes)) {
        MapPagesAhead(container.data(), bytes);
    }
}

} // namespace platform
