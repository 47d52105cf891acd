// What a Ferry testcase does when its program does not build.
#pragma once

#include <CL/cl.h>

// Prints the build error and the device's build log (when verbose), releases
// the program and returns the testcase's verdict: testcaseNotBuilt, except
// for testcases 22 and 23, which are expected not to build.
int ReportBuildFailure(cl_program program, cl_device_id device, int testcase, cl_int buildError);
