#include "platform/TimeZone.h"

#include <cstdlib>

namespace platform {

void NameSystemTimeZone() {
    // glibc's own default (TZDEFAULT); the leading colon marks it as a file.
    ::setenv("TZ", ":/etc/localtime", 0);
}

} // namespace platform
