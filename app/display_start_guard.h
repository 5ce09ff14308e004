#pragma once

#include <QString>
#include <QtGlobal>

// Holds back Qt's messages while the application object connects to the display. Should that
// fail, or the platform start without a screen, says in one line which platform failed and which
// display it was given, and ends the process with status 1 instead of aborting.
class DisplayStartGuard final {
public:
    // The platform and the display asked for on the command line, if any.
    DisplayStartGuard(const QString& requestedPlatform, const QString& requestedDisplay);
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;

    // Goes on only when the application started has a screen to show a window on; else says so
    // and ends the process with status 1, where Qt would abort at the first window shown.
    void requireAScreen() const;

private:
    QtMessageHandler previous;
};
