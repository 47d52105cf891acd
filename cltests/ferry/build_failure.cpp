// The build-failure path of a Ferry testcase: build error line and log.
#include "build_failure.h"

#include "common.h"
#include "ferry.h"

#include <cstdio>
#include <cstdlib>

int ReportBuildFailure(cl_program program, cl_device_id device, int testcase, cl_int buildError) {
    if (verbose)
        std::printf("Build Error: %i\n", buildError);
    std::size_t size = 0;
    cl_int err = clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, 467);
    if (size > 1) {
        char* log = static_cast<char*>(std::malloc(size));
        if (!log)
            FatalError(CL_OUT_OF_HOST_MEMORY, reportFile, 472);
        err = clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log, nullptr);
        if (err != CL_SUCCESS)
            FatalError(err, reportFile, 472);
        log[size - 1] = '\0';
        if (verbose)
            std::printf("%s", log);
        std::free(log);
    }
    clReleaseProgram(program);
    // Testcases 22 and 23 declare local-memory arrays as kernel parameters,
    // which a compiler may rightly refuse.
    return (testcase == 22 || testcase == 23) ? testcasePassed : testcaseNotBuilt;
}
