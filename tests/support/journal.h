#pragma once

#include <string>
#include <utility>
#include <vector>

// The calls that reached a test's random source and surface, in the order they came.
class Journal final {
public:
    void add(std::string entry) { entries.push_back(std::move(entry)); }
    const std::vector<std::string>& all() const { return entries; }
    void clear() { entries.clear(); }
    // How many entries start with the prefix.
    int count(const std::string& prefix) const;

private:
    std::vector<std::string> entries;
};
