#pragma once

#include <string>
#include <sys/types.h>

// A private X server (Xvfb) for the length of a test program, optionally with the openbox
// window manager, and a private XDG_RUNTIME_DIR for its clients. Sets DISPLAY. The display name
// is empty when Xvfb is not installed or did not start.
class XvfbServer final {
public:
    explicit XvfbServer(bool withWindowManager = false);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when there is no server.
    const std::string& display() const { return name; }
    // Why there is no server.
    const std::string& problem() const { return reason; }

private:
    void startWindowManager();

    pid_t server = -1;
    pid_t manager = -1;
    std::string runtime;
    std::string name;
    std::string reason;
};
