/*
 * Starts Xvfb on a display number it picks itself, learns that number through a pipe, and sets
 * DISPLAY and XDG_RUNTIME_DIR for this process, from which later children inherit them. A step
 * that fails before the display is known records a reason and ends the setup. The window manager
 * comes last, as it needs DISPLAY. The destructor ends the processes and removes the runtime
 * folder.
 */
#include "xvfb_server.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

bool onPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

pid_t spawn(std::initializer_list<const char*> arguments, posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void stop(pid_t pid) {
    // A failed spawn leaves -1, and kill(-1) would signal every process this user may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Waiting reaps the child and makes sure it has ended before the caller goes on.
    waitpid(pid, nullptr, 0);
}

// Reads the display number Xvfb writes to the pipe once it accepts clients.
std::string readDisplay(int fd) {
    std::string number;
    pollfd waiting{fd, POLLIN, 0};
    char c = 0;
    // The ten seconds apply to each byte, not to the whole number. A server that exits closes the
    // pipe, so read returns 0 and the loop ends.
    while (poll(&waiting, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return number.empty() ? std::string{} : ":" + number;
}

} // namespace

XvfbServer::XvfbServer(bool withWindowManager) {
    if (!onPath("Xvfb")) {
        reason = "Xvfb is not installed (scripts/test installs it)";
        return;
    }
    int pipe[2];
    if (::pipe(pipe) != 0) {
        reason = "no pipe for Xvfb";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child keeps the write end open under the same number, which is what -displayfd is given.
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    const std::string fd = std::to_string(pipe[1]);
    server =
        spawn({"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
              &actions);
    posix_spawn_file_actions_destroy(&actions);
    // Xvfb must hold the last write end, or its early exit would go unnoticed until the poll times
    // out.
    close(pipe[1]);
    name = server > 0 ? readDisplay(pipe[0]) : std::string{};
    close(pipe[0]);
    if (name.empty()) {
        reason = "Xvfb did not start";
        return;
    }
    setenv("DISPLAY", name.c_str(), 1);
    char folder[] = "/tmp/morvane-runtime-XXXXXX";
    // mkdtemp fills in the X's in place, so the template is a writable array. If it fails,
    // XDG_RUNTIME_DIR stays as it was.
    if (mkdtemp(folder)) {
        runtime = folder;
        setenv("XDG_RUNTIME_DIR", folder, 1);
    }
    if (withWindowManager) startWindowManager();
}

void XvfbServer::startWindowManager() {
    if (!onPath("openbox")) {
        // The server keeps running without openbox, and the display name stays set.
        reason = "openbox is not installed (scripts/test installs it)";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    manager = spawn({"openbox", "--sm-disable"}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // openbox takes over the root window within a moment; give it that moment.
    usleep(500000);
}

XvfbServer::~XvfbServer() {
    // The window manager is a client of the server, so it goes first.
    stop(manager);
    stop(server);
    if (!runtime.empty()) std::filesystem::remove_all(runtime);
}
