#pragma once

#include <cerrno>
#include <cstring>

// What every format says when memory runs out: the system's own words, "Cannot allocate memory".
inline const char* outOfMemoryReason() {
    return std::strerror(ENOMEM);
}
