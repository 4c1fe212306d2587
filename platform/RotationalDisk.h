#pragma once

#include <string>

namespace platform {

// True when the file system holding path lies on a spinning disk, as the kernel says in
// /sys/dev/block/MAJOR:MINOR/queue/rotational (of the whole disk for a partition).
// False when that cannot be told: no block device (tmpfs, network, overlay), no /sys, or
// a virtio disk, whose flag is the same whatever medium the host keeps it on.
bool OnRotationalDisk(const std::string& path);

// The same for the block device MAJOR:MINOR under the given /sys/dev/block directory.
bool IsRotationalDevice(const std::string& sysDevBlock, unsigned major, unsigned minor);

} // namespace platform
