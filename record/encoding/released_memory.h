#pragma once

// Gives the memory that the program has freed back to the system: what threads that have ended
// left in their allocator arenas, where it would otherwise stay for the rest of the run.
void returnFreedMemory();
