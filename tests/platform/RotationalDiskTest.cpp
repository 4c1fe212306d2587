/*
 * Builds a small imitation of the kernel's block device tree in a temporary directory and looks up
 * disks and partitions in it by major and minor number. The first loop lays out the device
 * directories and their links, and the second does the lookups, so a lookup sees the finished
 * tree. The last checks cover a number without an entry and two paths: /proc and one that does not
 * exist.
 */
#include "platform/RotationalDisk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A /sys/dev/block of its own: each entry links to a device directory, as the kernel's do.
TEST(RotationalDiskTest, ReadsTheFlagOfTheDiskOrOfTheDiskAPartitionLiesOn) {
    TempDir sys;
    const struct {
        const char* device;
        const char* directory; // below devices/
        const char* flag;      // written to queue/rotational; nullptr for none
        // Not simply the flag read as a number: the virtio disk says 1 and is still expected to be
        // false.
        bool rotational;
    } cases[] = {
        {"8:0", "pci0000:00/ata1/block/sda", "1", true},
        {"8:1", "pci0000:00/ata1/block/sda/sda1", nullptr, true},
        {"8:16", "pci0000:00/ata2/block/sdb", "0", false},
        {"8:17", "pci0000:00/ata2/block/sdb/sdb1", nullptr, false},
        {"259:0", "pci0000:00/nvme/block/nvme0n1", "0", false},
        {"254:0", "pci0000:00/0000:00:02.0/virtio1/block/vda", "1", false},
        {"254:1", "pci0000:00/0000:00:02.0/virtio1/block/vda/vda1", nullptr, false},
    };
    for (const auto& c : cases) {
        const std::string directory = sys / ("devices/" + std::string(c.directory));
        makeDir(directory);
        // Partitions get no flag file, so the answer for 8:1 has to come from sda, the directory
        // above sda1.
        if (c.flag != nullptr) {
            makeFile(directory + "/queue/rotational", std::string(c.flag) + "\n");
        }
        makeDir(sys / "dev/block");
        ASSERT_EQ(
            ::symlink(directory.c_str(), (sys / ("dev/block/" + std::string(c.device))).c_str()),
            0);
    }
    for (const auto& c : cases) {
        const std::string device = c.device;
        // The part before the colon is the major number: 8:17 gives 8 and 17.
        const unsigned major = std::stoul(device.substr(0, device.find(':')));
        const unsigned minor = std::stoul(device.substr(device.find(':') + 1));
        EXPECT_EQ(platform::IsRotationalDevice(sys / "dev/block", major, minor), c.rotational)
            << c.device;
    }
    EXPECT_FALSE(platform::IsRotationalDevice(sys / "dev/block", 7, 7)) << "no such device";
    EXPECT_FALSE(platform::OnRotationalDisk("/proc")) << "no block device";
    EXPECT_FALSE(platform::OnRotationalDisk(sys / "missing"));
}

} // namespace
