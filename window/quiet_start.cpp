#include "quiet_start.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

void startMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "morvane: cannot open a display%s%s%s; the window needs one.\n",
                 display ? " (DISPLAY=" : " (DISPLAY is not set", display ? display : "",
                 display ? ")" : ")");
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

QuietStart::QuietStart()
    : previous(qInstallMessageHandler(startMessage)) {}

QuietStart::~QuietStart() {
    qInstallMessageHandler(previous);
}
