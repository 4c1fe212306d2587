#include "platform/AtomicFile.h"

#include "platform/TempFile.h"

#include <sys/stat.h>

namespace platform {

namespace {

// The replaced file's mode, else that of an ordinary new file.
mode_t ModeFor(const std::string& path) {
    struct stat old;
    if (::stat(path.c_str(), &old) == 0) {
        return old.st_mode & 07777;
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// A settings file kept as a link (into a dotfiles repository, say) must stay a link.
bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    TempFile temp(path, TempFile::LinkPolicy::KeepLink);
    return temp.Create(ModeFor(temp.Target())) && temp.Write(bytes) && temp.Commit();
}

} // namespace platform
