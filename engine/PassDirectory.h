#pragma once

#include "engine/OddEntry.h"
#include "platform/PresentFile.h"

#include <sys/stat.h>

#include <atomic>
#include <optional>
#include <string>

namespace engine {

// One directory of a pass, held open while its files are visited, so that each file is
// opened by its name alone instead of walking the whole path again; opened when first
// asked, so that a visit that settles every file from the listings opens nothing. The
// answer is the one that opening the directory's path followed by the name gives. Once
// made, it may be used from several threads at once.
class PassDirectory {
public:
    // The directory root followed by prefix (which ends with "/").
    PassDirectory(const std::string& root, const std::string& prefix);
    ~PassDirectory();
    PassDirectory(const PassDirectory&) = delete;
    PassDirectory& operator=(const PassDirectory&) = delete;

    platform::PresentFile Open(const char* name) const;
    // Opens a file whose status StatFile has just given.
    platform::PresentFile Open(const char* name, const struct stat& known) const;

    // Whether a file that did not open is trouble, an entry that is there but cannot be
    // read: its errno then, else 0 (it is not there, or not a regular file: a FIFO, a
    // socket, a device, a dangling link).
    int Trouble(const char* name, const platform::PresentFile& file) const;

    // Whether a plain file could be opened for reading, asked without opening it (with
    // the effective ids, as an open would be): 0 when it could, ENOENT when it is gone,
    // else the errno an open would give.
    int ReadError(const char* name) const;

    // The status of a plain file (links followed); false when the name is not one.
    bool StatFile(const char* name, struct stat& status) const;

    // What an entry is that neither opens nor is trouble: a dangling link, a FIFO, a
    // socket or a device (also behind a link); nothing when it is not there.
    std::optional<OddType> OddTypeOf(const char* name) const;

    const std::string& Path() const { return m_path; }

private:
    // The held directory, opened on the first call; -1 when it could not be.
    int Descriptor() const;
    bool UseWholePath(const char* name) const;
    int Stat(const char* name, struct stat& status, bool followLinks) const;

    std::string m_path;
    static constexpr int kUnopened = -2;
    mutable std::atomic<int> m_fd{kUnopened}; // -1 when it could not be opened
};

} // namespace engine
