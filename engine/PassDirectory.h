#pragma once

#include "PresentFile.h"

#include <string>

// One directory of a pass, held open while its files are visited, so that each file is
// opened by its name alone instead of walking the whole path again. The answer is the
// one that opening the directory's path followed by the name gives.
class PassDirectory {
public:
    // The directory root followed by prefix (which ends with "/"); nothing is opened or
    // built before the first file.
    PassDirectory(const std::string& root, const std::string& prefix)
        : m_root(root), m_prefix(prefix) {}
    ~PassDirectory();
    PassDirectory(const PassDirectory&) = delete;
    PassDirectory& operator=(const PassDirectory&) = delete;

    platform::PresentFile Open(const char* name);

private:
    const std::string& m_root;
    const std::string& m_prefix;
    std::string m_path;
    int m_fd = -1;
    bool m_tried = false;
};
