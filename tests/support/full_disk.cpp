/*
 * Mounts a small tmpfs when built and lazily detaches it when destroyed, so files still open on it
 * do not block the unmount.
 */
#include "support/full_disk.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/mount.h>

FullDisk::FullDisk(const std::string& folder)
    : folder(folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    mounted = ::mount("morvane-test", folder.c_str(), "tmpfs", 0, "size=16k") == 0;
    if (!mounted) reason = std::strerror(errno);
}

FullDisk::~FullDisk() {
    if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
}
