/*
 * Writes through stdio's buffer, so a failure may surface only at the flush, which PrintText turns
 * into status 2.
 */
#include "cli/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

void PutOut(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

bool StandardOutputWritten() {
    // The error flag also catches an earlier write that failed.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

void SayNotWritten(const char* what) {
    std::fprintf(stderr, "dirsift: cannot write the %s: %s\n", what, std::strerror(errno));
}

int PrintText(std::string_view text, const char* what) {
    PutOut(text);
    if (StandardOutputWritten()) {
        return 0;
    }
    SayNotWritten(what);
    return 2;
}

} // namespace cli
