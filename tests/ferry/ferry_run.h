// Running Ferry in the end-to-end tests, and the lines its verbose runs print.
#pragma once

#include "run_program.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ferry_e2e {

using Env = std::vector<std::pair<std::string, std::string>>;

inline e2e::RunResult RunFerry(std::vector<std::string> args, Env env = {},
                               std::vector<std::string> unsetEnv = {}) {
    args.insert(args.begin(), FERRY_PATH);
    e2e::RunOptions options;
    options.setEnv = std::move(env);
    options.unsetEnv = std::move(unsetEnv);
    return e2e::run(args, options);
}

inline const std::string verboseHeader = "Unit Test Ferry Starting...\nInitializing OpenCL...\n";

// The progress lines of testcase n up to its check.
inline std::string Steps(int n) {
    return "Running Ferry testcase " + std::to_string(n) +
           "...\nCreating program...\nBuilding program...\nCreating kernel...\n"
           "Creating buffers...\nPerforming kernel...\nReading back results...\n";
}

inline std::string PassLine(int n) {
    return "Testcase " + std::to_string(n) + " passes.\n";
}

// Testcase n run verbosely on a device that computes it right.
inline std::string PassingTestcase(int n) {
    return Steps(n) + (n == 22 || n == 23 ? "" : PassLine(n));
}

// The lines of the layer's object report that show an object still alive;
// "missing" when there is no report.
inline std::string Unreleased(const std::string& reportPath) {
    const std::string report = e2e::readFile(reportPath);
    if (report.empty())
        return "missing";
    std::string alive;
    for (const std::string& line : e2e::lines(report))
        if (line.find(" live=0") == std::string::npos)
            alive += line + "\n";
    return alive;
}

} // namespace ferry_e2e
