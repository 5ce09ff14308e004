#pragma once

#include <QtGlobal>

class Form1;
class RandomSource;
struct CommandLine;
struct WalkState;

// Without a display: the window is made on the offscreen platform and never shown, and its
// walk runs as it would on screen.

// Runs the passes from the start on the window's walk, a microsecond of simulated time each, and
// writes the picture as Save Picture would, at the zoom asked for. Returns the exit status: 0 when
// the file is written, 2 when it cannot be.
int renderPicture(Form1& window, WalkState& state, RandomSource& random,
                  const CommandLine& command);
// Records the seconds of the walk in simulated time, a frame at each of the window's frames, as
// Record Animation would, at the zoom asked for, keeping every frame. The window's loop runs on
// SimulatedClock, which this moves. Returns the exit status: 0 when the file is written, 1 when a
// limit stopped it short of the time asked for (its file kept, and said), 2 when it cannot be
// written.
int recordAnimation(Form1& window, const CommandLine& command);
