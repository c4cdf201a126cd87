#pragma once

#include <string>
#include <vector>

namespace korvane::test {

struct ProgramResult {
    int status = -1; // the exit status; -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Runs a program (found on PATH, no shell) to its end and keeps what it wrote. environment holds
// NAME=VALUE entries set on top of this process's environment.
ProgramResult runProgram(const std::vector<std::string>& command,
                         const std::vector<std::string>& environment = {});

} // namespace korvane::test
