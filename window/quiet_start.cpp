#include "quiet_start.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

void startMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    const char* display = std::getenv("DISPLAY");
    if (display)
        std::fprintf(stderr, "morvane: cannot open the display %s; the window needs one.\n",
                     display);
    else
        std::fprintf(stderr, "morvane: cannot open a display (DISPLAY is not set).\n");
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

QuietStart::QuietStart()
    : previous(qInstallMessageHandler(startMessage)) {}

QuietStart::~QuietStart() {
    qInstallMessageHandler(previous);
}
