/*
 * Makes real files and folders for tests and clears them away again. TempDir owns a uniquely named
 * directory, and the free functions take full paths such as its operator/ builds. TooDeepDirectory
 * works through one held descriptor per level, because a single path cannot reach its last one.
 */
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "dirsift-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so m_path is set only afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests make unreadable directories; give them back before removing.
    for (auto it = fs::recursive_directory_iterator(m_path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Rights are added before increment steps into the directory. Links are passed over, since
        // permissions would follow them out of the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::string TempDir::operator/(std::string_view relative) const {
    return m_path + "/" + std::string(relative);
}

void makeDir(const std::string& path) { fs::create_directories(path); }

void makeSparseFile(const std::string& path, long long size) {
    makeFile(path, "");
    // Growing the emptied file leaves a hole that reads as zeros.
    fs::resize_file(path, static_cast<std::uintmax_t>(size));
}

void makeFile(const std::string& path, std::string_view bytes) {
    fs::path p(path);
    if (p.has_parent_path()) {
        fs::create_directories(p.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// A file that cannot be opened gives an empty string, as an empty one does.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TooDeepDirectory::TooDeepDirectory(const std::string& root) {
    m_fds.push_back(::open(root.c_str(), O_DIRECTORY | O_RDONLY));
    // Each level adds 251: with PATH_MAX at 4096 and a root of 30 characters, 17 levels reach
    // 4297.
    for (size_t length = root.size(); length <= PATH_MAX;) {
        ::mkdirat(m_fds.back(), m_name.c_str(), 0755);
        m_fds.push_back(::openat(m_fds.back(), m_name.c_str(), O_DIRECTORY | O_RDONLY));
        length += m_name.size() + 1;
        m_path += "/" + m_name;
    }
}

TooDeepDirectory::~TooDeepDirectory() {
    // Index 0 is root itself, which is closed but not removed.
    for (size_t i = m_fds.size() - 1; i > 0; --i) {
        ::close(m_fds[i]);
        ::unlinkat(m_fds[i - 1], m_name.c_str(), AT_REMOVEDIR);
    }
    ::close(m_fds[0]);
}
