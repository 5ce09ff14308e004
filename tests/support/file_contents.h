#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The bytes of the file at path; none when it cannot be read.
std::vector<std::uint8_t> contentsOf(const QString& path);
