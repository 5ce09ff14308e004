/* Compiled as C with -fexceptions: an exception thrown by the call passes through this frame and
   runs its cleanup, as it would through any C library's. Never inlined into its caller, even by
   link-time optimisation, so that the frame stays one of C. */

static void cleanUp(volatile int* held) {
    *held = 0;
}

__attribute__((noinline)) void callThroughCFrame(void (*call)(void)) {
    volatile int held __attribute__((cleanup(cleanUp))) = 1;
    call();
}
