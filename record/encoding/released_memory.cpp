/*
 * Tunes glibc's allocator through its own calls; elsewhere both functions do nothing.
 */
#include "record/encoding/released_memory.h"

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void shareAllocatorArenas() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}
