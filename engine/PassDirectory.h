#pragma once

#include "PresentFile.h"

#include <string>

// One directory of a pass, held open while its files are visited, so that each file is
// opened by its name alone instead of walking the whole path again. The answer is the
// one that opening the directory's path followed by the name gives.
class PassDirectory {
public:
    // path ends with "/".
    explicit PassDirectory(std::string path) : m_path(std::move(path)) {}
    ~PassDirectory();
    PassDirectory(const PassDirectory&) = delete;
    PassDirectory& operator=(const PassDirectory&) = delete;

    platform::PresentFile Open(const char* name);

private:
    std::string m_path;
    int m_fd = -1;
    bool m_tried = false;
};
