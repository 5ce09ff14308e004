#pragma once

#include <QtGlobal>

// Holds back Qt's messages while the application object connects to the display. Should that
// fail, says so in one line and ends the process with status 1 instead of aborting.
class QuietStart final {
public:
    QuietStart();
    ~QuietStart();
    QuietStart(const QuietStart&) = delete;
    QuietStart& operator=(const QuietStart&) = delete;

private:
    QtMessageHandler previous;
};
