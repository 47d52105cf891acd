// GridScout's six testcases: the kernel and work sizes of each, the choice of
// one from the command line, and how each prints the ids that it wrote.
#pragma once

#include <CL/cl.h>

constexpr int testcaseCount = 6;
constexpr int resultCount = 8;

extern const char* const testcaseSources[testcaseCount];

struct WorkSizes {
    cl_uint dimensions;
    size_t offset[2];
    size_t globalSize[2];
    size_t localSize[2];
};

extern const WorkSizes testcaseWorkSizes[testcaseCount];

// The testcase that the command line chooses: 3 without an argument or with
// more than one, else the argument read by ReadTestcaseNumber. Returns 0,
// storing the number for the message, when it is not a testcase.
int ChooseTestcase(int argc, const char* const* argv, int* testcase);

// Prints the result array in the testcase's form.
void PrintResults(int testcase, const cl_int* results);
