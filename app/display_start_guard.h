#pragma once

#include <QString>
#include <QtGlobal>

// Holds back Qt's messages while the application object connects to the display. Should that
// fail, says in one line which platform failed and which display it was given, and ends the
// process with status 1 instead of aborting.
class DisplayStartGuard final {
public:
    // The platform asked for on the command line, if any.
    explicit DisplayStartGuard(const QString& requestedPlatform);
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;

private:
    QtMessageHandler previous;
};
