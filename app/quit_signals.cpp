/*
 * Turns a caught signal into a byte on a pipe, and the waiting bytes into received() once listen()
 * has run. The constructor sets the write end before it installs a handler. The destructor resets
 * the handlers before it closes the pipe, because onSignal writes to whatever descriptor it finds.
 */
#include "app/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP};

// SIGHUP comes when the terminal the program runs from closes; one that nohup had ignored stays
// ignored.
bool taken(int number) {
    if (number != SIGHUP) return true;
    struct sigaction current {};
    return sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN;
}

// The pipe's write end, for the handler, which may touch nothing else.
volatile std::sig_atomic_t writeEnd = -1;

extern "C" void onSignal(int number) {
    // The interrupted code may still need the errno that write can change.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals() {
    // Non-blocking, so that a full pipe cannot stall the handler and drain() ends once the pipe is
    // empty.
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    writeEnd = pipe[1];
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : handled)
        if (taken(number) && sigaction(number, &action, nullptr) == 0) installed.push_back(number);
}

QuitSignals::~QuitSignals() {
    // Already null if the application object went first.
    delete notifier;
    for (const int number : installed)
        std::signal(number, SIG_DFL);
    writeEnd = -1;
    for (const int fd : pipe)
        if (fd >= 0) ::close(fd);
}

void QuitSignals::listen() {
    if (pipe[0] < 0 || notifier) return;
    notifier = new QSocketNotifier(pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::drain);
}

void QuitSignals::drain() {
    char bytes[16];
    bool any = false;
    // Signals that wait together, say SIGINT twice, make one received().
    while (::read(pipe[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any) emit received();
}
