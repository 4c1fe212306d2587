#pragma once

namespace platform {

// Names the system's own time zone file in TZ when TZ is not set, before any thread
// starts. The zone is the same, but glibc then reads it once instead of looking at the
// file again at every mktime: libarchive converts the time of each zip member so, and
// for a zip of 20,000 members that was most of the reading.
void NameSystemTimeZone();

} // namespace platform
