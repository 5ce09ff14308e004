#pragma once

// How a recording's time passes. In real time the walk never waits for the encoder; in simulated
// time it does, so the same run makes the same file however busy the machine is.
enum class Pace { realTime, simulated };
