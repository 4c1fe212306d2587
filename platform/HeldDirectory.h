#pragma once

#include <string>
#include <vector>

namespace platform {

// A directory below a root, opened level by level from the root and held open, so that a
// rename or a link made while it is in use cannot lead its users elsewhere: they work on
// Descriptor() with the *at calls. A symbolic link that stands at a level when it is
// opened is followed, as cp follows one; from then on the directory it led to is held.
//
//     HeldDirectory dir("/merge", "/a/b", HeldDirectory::Missing::Create);
//     if (dir.Status() == HeldDirectory::Opened) ... renameat(dir.Descriptor(), ...)
class HeldDirectory {
public:
    enum class Missing { Fail, Create };
    // Whether a symbolic link at a level below the root is followed (as cp follows one)
    // or refused (NotADirectory, error ELOOP): an unattended write of many files goes
    // nowhere a link put in meanwhile leads.
    enum class Links { Follow, Refuse };
    enum StatusCode { Opened, NotADirectory, Unavailable };

    // relativeDir is "" for the root itself, else "/" and the levels joined by "/". With
    // Missing::Create, missing levels are created (the root too, below its parent).
    HeldDirectory(const std::string& root, const std::string& relativeDir, Missing missing,
                  Links links = Links::Follow);
    ~HeldDirectory();
    HeldDirectory(const HeldDirectory&) = delete;
    HeldDirectory& operator=(const HeldDirectory&) = delete;

    StatusCode Status() const { return m_status; }
    // Why a level is Unavailable (errno: not there, not made, not opened).
    int Error() const { return m_error; }
    // The path of the level that failed: root, then the levels down to it.
    const std::string& FailedPath() const { return m_failedPath; }

    int Descriptor() const { return m_levels.empty() ? -1 : m_levels.back().fd; }
    // Whether each level still stands at its name in its parent (and the root at its path).
    bool StillInPlace() const;

private:
    struct Level {
        int fd;
        std::string name; // in the parent; the root's whole path
        bool followed;    // a link led to it
    };
    bool OpenRoot(const std::string& root, Missing missing);
    bool OpenLevel(const std::string& name, const std::string& path, Missing missing, Links links);
    void Fail(StatusCode status, int error, const std::string& path);

    std::vector<Level> m_levels;
    StatusCode m_status = Opened;
    int m_error = 0;
    std::string m_failedPath;
};

} // namespace platform
