#include "platform/RotationalDisk.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

// The flag in dir/queue/rotational: -1 when the file is missing or unreadable.
int RotationalFlag(const std::string& dir) {
    std::ifstream in(dir + "/queue/rotational");
    int flag = -1;
    if (!(in >> flag)) {
        return -1;
    }
    return flag;
}

} // namespace

bool IsRotationalDevice(const std::string& sysDevBlock, unsigned major, unsigned minor) {
    const std::string link =
        sysDevBlock + "/" + std::to_string(major) + ":" + std::to_string(minor);
    char resolved[PATH_MAX];
    if (::realpath(link.c_str(), resolved) == nullptr) {
        return false;
    }
    std::string disk(resolved);
    // virtio disks all say rotational, whatever the host keeps them on: the driver never
    // learns the medium, so their flag tells nothing.
    if (disk.find("/virtio") != std::string::npos) {
        return false;
    }
    int flag = RotationalFlag(disk);
    if (flag < 0) {
        // A partition has no queue of its own: its directory sits inside the disk's.
        disk.resize(disk.rfind('/'));
        flag = RotationalFlag(disk);
    }
    return flag == 1;
}

bool OnRotationalDisk(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    return IsRotationalDevice("/sys/dev/block", ::major(st.st_dev), ::minor(st.st_dev));
}

} // namespace platform
