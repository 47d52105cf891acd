// Running lanecheck's tests: one test's two kernels, a list of tests with
// their verdicts and totals, and the whole run.
#pragma once

#include <CL/cl.h>

// Builds the two kernels of the test at currentTest, runs any that builds
// anyway, and advances currentTest. 0 when the second kernel's build failed
// with CL_BUILD_PROGRAM_FAILURE; -1 when it built or a program could not be
// created; else the build's error code. The last argument is not used.
int RunTest(cl_device_id device, cl_context context, cl_command_queue queue, int unused);

// Runs list entries 0 to count - 1 on the shared OpenCL objects, printing each
// title and verdict, then the totals.
void RunTestList(int count);

// Builds the list of all tests, seeds the random source and runs them. 0.
int RunAllTests();
