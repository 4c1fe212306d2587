#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>

namespace platform {

// A new file beside a target that replaces the target only when Commit() succeeds, so the
// target path always holds either the old file or the complete new one. Where the file
// system allows it the file has no name until the commit (O_TMPFILE), so a process killed
// on the way leaves nothing behind; elsewhere it is named ".<target name>.dirsift-tmp.XXXXXX".
// Such leftovers of dead processes anywhere in the directory (our naming, the user's own,
// not locked by a live file and changed before this one began) are removed when the next
// file is created there. The destructor removes a file that was not committed.
//
//     TempFile temp(path, TempFile::LinkPolicy::KeepLink);
//     ok = temp.Create(0644) && temp.Write(bytes) && temp.Commit();
class TempFile {
public:
    // What happens when the target is a symbolic link.
    enum class LinkPolicy {
        KeepLink,    // the link stays and the file it names is replaced (a dangling link
                     // is replaced itself)
        ReplaceLink, // the link itself is replaced by the file; nothing is written through it
    };
    // Whether an unnamed file is tried first; NamedOnly behaves as on a file system without
    // unnamed files (exFAT, for one).
    enum class Naming { UnnamedFirst, NamedOnly };

    TempFile(const std::string& target, LinkPolicy policy, Naming naming = Naming::UnnamedFirst);
    // The file name inside the directory open at directoryFd, which is held (a copy of the
    // descriptor) for every step: a link at name is replaced.
    TempFile(int directoryFd, const std::string& name, Naming naming = Naming::UnnamedFirst);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // The path that Commit() replaces: the target, or what its link names under KeepLink.
    const std::string& Target() const { return m_target; }

    // Creates the file with the permission bits mode (not masked by the umask). False with
    // errno set when it cannot be created; bits that the file system cannot hold do not
    // fail it (ModeKept() tells).
    bool Create(mode_t mode);
    bool ModeKept() const { return m_modeKept; }
    int Descriptor() const { return m_fd; }
    bool Write(std::string_view bytes);
    // Writes what is left to read from the descriptor. False with errno set when a read
    // or a write fails.
    bool WriteFrom(int fd);

    // Leaves the flushes of Commit to the caller (FlushFileSystemOf), for many files
    // written at once: the rename still makes the target old or new at any moment.
    void FlushLater() { m_flush = false; }

    // Flushes the file to the disk, renames it over the target and flushes the directory.
    // False with errno set when a step fails; the target is then as it was and the
    // temporary file is gone.
    bool Commit();

private:
    void Split(const std::string& target);
    bool CreateUnnamed(mode_t mode);
    bool CreateNamed();
    bool LinkUnnamed();
    void RemoveLeftovers() const;
    // Removes the file (keeping errno).
    void Discard();

    std::string m_target;
    std::string m_targetName; // inside the directory
    std::string m_prefix;     // of our names: ".<target name>.dirsift-tmp."
    std::string m_name;       // the temporary file's name once it has one
    int m_dirFd = -1;
    int m_dirError = 0; // why the directory could not be opened
    int m_fd = -1;
    bool m_unnamed = false;
    bool m_modeKept = true;
    bool m_flush = true;
    Naming m_naming;
    timespec m_begun{};
};

// Whether a failed change of permission bits or times (errno) only says that the file
// system cannot hold them (FAT, exFAT and the like), not that the file is unsafe.
bool IsUnheldAttribute(int error);

} // namespace platform
