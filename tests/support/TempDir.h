#pragma once

#include <string>
#include <string_view>
#include <vector>

// A fresh directory for one test, removed with everything in it when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // The full path of a relative path inside the directory.
    std::string operator/(std::string_view relative) const;

private:
    std::string m_path;
};

// Writes bytes to the file, creating the directories on the way.
void makeFile(const std::string& path, std::string_view bytes);
void makeDir(const std::string& path);
// A file of size bytes that takes no blocks on the disk, creating the directories on the way.
void makeSparseFile(const std::string& path, long long size);
std::string readFile(const std::string& path);

// A chain of directories below root whose last one's whole path is longer than PATH_MAX,
// made one level at a time; removed, deepest first, when it goes.
class TooDeepDirectory {
public:
    explicit TooDeepDirectory(const std::string& root);
    ~TooDeepDirectory();
    TooDeepDirectory(const TooDeepDirectory&) = delete;
    TooDeepDirectory& operator=(const TooDeepDirectory&) = delete;

    // The path of the last one below root, beginning with "/".
    const std::string& Relative() const { return m_path; }

private:
    const std::string m_name = std::string(250, 'd');
    std::vector<int> m_fds;
    std::string m_path;
};
