#pragma once

#include "cli/walk_changes.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct OptionChoice;

// What the command line asks for, read before any display is needed. Qt's own options
// (-platform, -style, -display ...) are known and left for the application object to act on.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };

    Action action = Action::Run;
    // The help text, the version line, or the error followed by where to find the help.
    QString text;
    // The platform asked for with -platform, and the display with -display, if any.
    QString platform;
    QString display;

    // For this run only: the speed in passes a second, the zoom, the design's options to choose
    // in order, and the background 1..10.
    std::optional<int> speed;
    std::optional<int> zoom;
    std::vector<const OptionChoice*> options;
    std::optional<int> background;
    bool fullScreen = false;
    bool run = false;
    bool screensaver = false;
    // The X11 window to draw in, from --window-id (or XSCREENSAVER_WINDOW with --screensaver).
    std::optional<quint64> windowId;
    // Without a display: the PNG to render after so many passes, or the GIF or WebP to record
    // for so many seconds of simulated time, both at the zoom if one is given.
    QString renderPath;
    qint64 passes = 0;
    // For --render: the changes of the settings made along the passes.
    WalkChanges changes;
    QString recordPath;
    double seconds = 0;
    // For --render and --record: the random source reseeds from a simulated clock starting here.
    std::optional<quint64> seed;

    // Whether the run renders or records without a display.
    bool headless() const { return !renderPath.isEmpty() || !recordPath.isEmpty(); }

    // Reads the program's arguments, the program name first; the environment gives
    // XSCREENSAVER_WINDOW.
    static CommandLine parse(const QStringList& arguments);
    // The same from the program's own bytes, refusing an argument that is not valid UTF-8, which
    // would become other characters and so name another file.
    static CommandLine parse(int argc, const char* const argv[]);
};
