#pragma once

#include <string>

// A 16 KiB tmpfs mounted on a folder for the life of the object, which a picture or an
// animation of colour noise overflows at once. Mounting needs root; mounted says whether it
// worked and reason why not.
class FullDisk final {
public:
    explicit FullDisk(const std::string& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted = false;
    std::string reason;

private:
    std::string folder;
};
