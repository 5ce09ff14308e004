#pragma once

// Gives the memory that the program has freed back to the system: what the encoders left in
// their allocator arenas, where it would otherwise stay for the rest of the run.
void returnFreedMemory();

// Has the threads of the process share one allocator arena beside the main thread's, so that
// what one recording's encoders freed serves the next, instead of each thread keeping an arena at
// its own high-water mark; their allocations then contend. Called before any thread is made.
void shareAllocatorArenas();
