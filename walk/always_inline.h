#pragma once

// Forces a function into every caller. The walk's step keeps its state in registers only while
// every procedure it calls is inlined into it.
#define MORVANE_ALWAYS_INLINE [[gnu::always_inline]] inline
