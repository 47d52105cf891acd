// Ferry's names shared by its entry and its testcases.
#pragma once

#include <CL/cl.h>

// The program's self-name in its messages.
constexpr const char* unitName = "Ferry";

// The file name that Ferry's fatal reports carry.
constexpr const char* reportFile = "main";

constexpr int testcaseCount = 26;

// The kernel source of each testcase; every one defines the kernel "ferry".
extern const char* const testcaseSources[testcaseCount];

// Verdicts of a testcase, numbers borrowed from OpenCL.
constexpr int testcasePassed = CL_SUCCESS;
constexpr int testcaseMismatch = CL_INVALID_VALUE;
constexpr int testcaseNotBuilt = CL_BUILD_PROGRAM_FAILURE;

// Builds, runs and checks testcase `testcase` on the given queue; returns one
// of the verdicts above. A failed OpenCL call other than the build and the
// buffer releases ends the process through FatalError.
int RunTestcase(cl_context context, cl_device_id device, cl_command_queue queue, int testcase);
