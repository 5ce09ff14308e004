#pragma once

#include <cstdio>
#include <cstdlib>

// A property a fuzz target holds the program to: when it fails, the input is a crash to keep.
#define FUZZ_CHECK(condition)                                                                    \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)
