#pragma once

#include <QtGlobal>

class WalkSession;
struct CommandLine;

// Without a display: the session alone, on a QCoreApplication, with no window and no widget.

// Runs the passes from the start on the session's walk, a microsecond of simulated time each,
// and writes the picture as Save Picture would, at the session's zoom. Returns the exit status:
// 0 when the file is written, 2 when it cannot be.
int renderPicture(WalkSession& session, const CommandLine& command);
// Records the seconds of the walk in simulated time, a frame at each of the loop's frames, as
// Record Animation would, at the session's zoom, keeping every frame. The session's loop runs on
// SimulatedClock, which this moves. Returns the exit status: 0 when the file is written, 1 when a
// limit stopped it short of the time asked for (its file kept, and said), 2 when it cannot be
// written.
int recordAnimation(WalkSession& session, const CommandLine& command);
// Renders or records, as the command asks; memory that runs out ends the run with status 2, the
// system's words for it and no file.
int runHeadless(WalkSession& session, const CommandLine& command);
