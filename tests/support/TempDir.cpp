/*
 * Gives a test its own directory and small helpers to fill and read files. The constructor creates
 * the directory and the destructor removes it with whatever permissions the test left behind. The
 * write helpers create missing parent directories first.
 */
#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so pattern holds the real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "dirsift-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    // Errors are collected here and ignored, since a destructor must not throw.
    std::error_code ec;
    // Tests make unreadable directories; give them back before removing.
    for (auto it = fs::recursive_directory_iterator(m_path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // is_directory follows links, so links are excluded: otherwise the permissions of a target
        // outside the tree would change.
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
    // Extending an empty file leaves a hole that reads as zeros.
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

// A missing file gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
