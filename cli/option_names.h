#pragma once

#include "design/options.h"

#include <string>
#include <string_view>
#include <vector>

// The names an option's values go by, as the messages and --help list them.

// A group's items, in the design's order.
std::vector<std::string> choiceNames(const OptionGroup& group);
// The backgrounds, in alphabetical order.
std::vector<std::string> backgroundNames();
// The names with commas between, the last after `last` instead.
std::string joinedNames(const std::vector<std::string>& names, std::string_view last = ", ");
