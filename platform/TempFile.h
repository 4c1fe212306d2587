#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// A new file beside a target that replaces the target only when Commit() succeeds, so the
// target path always holds either the old file or the complete new one. Where the file
// system allows it the file has no name until the commit (O_TMPFILE), so a process killed
// on the way leaves nothing behind; elsewhere it is named ".<target name>.dirsift-tmp.XXXXXX"
// and the leftovers of dead processes are removed when the next one is created beside the
// same target. The destructor removes a file that was not committed.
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

    TempFile(const std::string& target, LinkPolicy policy);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // The path that Commit() replaces: the target, or what its link names under KeepLink.
    const std::string& Target() const { return m_target; }

    // Creates the file with the permission bits mode (not masked by the umask). False with
    // errno set when it cannot be created.
    bool Create(mode_t mode);
    int Descriptor() const { return m_fd; }
    bool Write(std::string_view bytes);
    // Writes what is left to read from the descriptor. False with errno set when a read
    // or a write fails.
    bool WriteFrom(int fd);

    // Flushes the file to the disk, renames it over the target and flushes the directory.
    // False with errno set when a step fails; the target is then as it was and the
    // temporary file is gone.
    bool Commit();

    // Whether Create tries an unnamed file first; tests turn it off to see the named
    // files that file systems without O_TMPFILE get.
    static void AllowUnnamed(bool allow);

private:
    bool CreateUnnamed(mode_t mode);
    bool CreateNamed();
    bool LinkUnnamed();
    void RemoveLeftovers() const;
    // Removes the file (keeping errno).
    void Discard();

    std::string m_target;
    std::string m_directory; // of the target, with its "/" ("" for the current one)
    std::string m_prefix;    // of our names: ".<target name>.dirsift-tmp."
    std::string m_name;      // the temporary file's path once it has one
    int m_fd = -1;
    bool m_unnamed = false;
};

} // namespace platform
