#pragma once

#include <string>

// Why an option was refused: the message, with %1 where the value given goes, for each front end
// to show that value in its own way (the command line shortens it and escapes what a terminal
// would act on).
struct OptionProblem {
    std::string text;
    std::string value;

    bool empty() const { return text.empty(); }
    // The message with the value as it was given.
    std::string said() const {
        std::string out = text;
        if (const auto at = out.find("%1"); at != std::string::npos) out.replace(at, 2, value);
        return out;
    }
};
