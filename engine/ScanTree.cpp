#include "CDirNode.h"
#include "FileFind.h"
#include "RunHost.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

bool SameDirectory(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the directory link at linkPath leads to the directory being searched or to
// one of the directories above it (whose paths are the prefixes of path at the given
// sizes). Such a link is never entered, so link cycles cannot make the scan
// endless.
bool LeadsToAncestor(const std::string& linkPath, const std::string& path,
                     const std::vector<size_t>& ancestorSizes) {
    struct stat target;
    if (::stat(linkPath.c_str(), &target) != 0) {
        return false;
    }
    struct stat ancestor;
    if (::stat(path.c_str(), &ancestor) == 0 && SameDirectory(target, ancestor)) {
        return true;
    }
    for (size_t size : ancestorSizes) {
        if (size > 0 && ::stat(path.substr(0, size).c_str(), &ancestor) == 0 &&
            SameDirectory(target, ancestor)) {
            return true;
        }
    }
    return false;
}

// Step 2 of the scan of one directory: false when the run is stopping.
bool MaySearch(const std::string& path) {
    if (s_runningDlg == nullptr) {
        return true;
    }
    return !s_runningDlg->m_abort &&
           SetStatus(s_runningDlg, "Pass 1: ディレクトリ検索\r%s", path.c_str());
}

// Lists every subdirectory of the directory at path as a child of node, before any of
// them is entered, so only one directory search is open at a time.
void AddSubdirectories(CDirNode* node, const std::string& path,
                       const std::vector<size_t>& ancestorSizes) {
    platform::FileFind find;
    bool more = find.FindFile(path + "/*");
    // A directory that is there but cannot be read is trouble; one that vanished is not.
    if (const int error = find.Error();
        error != 0 && error != ENOENT && error != ENOTDIR && s_runningDlg != nullptr) {
        s_runningDlg->NoteTrouble(path, error);
    }
    while (more) {
        more = find.FindNextFile();
        const std::string& name = find.GetFileName();
        if (!find.IsDirectory() || name == "." || name == "..") {
            continue;
        }
        if (find.IsLink() && LeadsToAncestor(path + "/" + name, path, ancestorSizes)) {
            continue;
        }
        node->AddChild(name);
    }
}

} // namespace

// Pre-order without recursion: path grows by one component on the way down and is cut
// back to the remembered sizes on the way up.
void CDirNode::ScanTree(std::string path) {
    std::vector<size_t> parentSizes; // path's size before each node's name was appended
    CDirNode* node = this;
    for (;;) {
        parentSizes.push_back(path.size());
        if (!node->m_name.empty()) {
            path += '/';
            path += node->m_name;
        }
        bool searched = MaySearch(path);
        if (searched) {
            AddSubdirectories(node, path, parentSizes);
        }
        if (searched && node->m_firstChild != nullptr) {
            node = node->m_firstChild;
            continue;
        }
        for (;;) {
            path.resize(parentSizes.back());
            parentSizes.pop_back();
            if (node == this) {
                return;
            }
            if (node->m_next != nullptr) {
                node = node->m_next;
                break;
            }
            node = node->m_parent;
        }
    }
}
