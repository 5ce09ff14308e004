#pragma once

// A frame of C, built with exceptions and a cleanup, for an exception to pass through: C frames
// are unwound by the C personality routine, whose calls into the unwinder are bound at its first
// use, as C++'s are.
extern "C" void callThroughCFrame(void (*call)());
