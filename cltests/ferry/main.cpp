// Ferry: runs one or all of its 26 memory-access testcases on the first GPU
// device and, after a run of all, prints how many failed.
#include "common.h"
#include "ferry.h"

#include <cstdio>

int main(int argc, char** argv) {
    int testcase = -1;
    // ParseCommandLine exits on bad input and always returns 0, so its result is not checked.
    ParseCommandLine(argc, argv, testcaseCount, &testcase);
    if (verbose) {
        std::printf("Unit Test %s Starting...\n", unitName);
        std::puts("Initializing OpenCL...");
    }

    // Only the first platform and its first GPU device are used. A platform with no GPU makes
    // clGetDeviceIDs fail, which ends the run through FatalError.
    cl_platform_id platform = nullptr;
    cl_int err = clGetPlatformIDs(1, &platform, nullptr);
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, 1872);
    cl_device_id device = nullptr;
    err = clGetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 1, &device, nullptr);
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, 1876);
    cl_context context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &err);
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, 1880);
    cl_command_queue queue = clCreateCommandQueue(context, device, 0, &err);
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, 1884);

    // A single chosen testcase prints its own report but no total line, and its verdict does not
    // change the exit status.
    if (testcase >= 0) {
        RunTestcase(context, device, queue, testcase);
    } else {
        int failures = 0;
        for (int i = 0; i < testcaseCount; ++i)
            if (RunTestcase(context, device, queue, i) != testcasePassed)
                ++failures;
        std::printf("%s: total = %d, failure = %d\n", unitName, testcaseCount, failures);
    }

    // Both releases run before either result is checked. The OR of the two codes is nonzero when
    // either one failed, and that OR is the number reported.
    const cl_int queueReleased = clReleaseCommandQueue(queue);
    const cl_int contextReleased = clReleaseContext(context);
    if ((queueReleased | contextReleased) != CL_SUCCESS)
        FatalError(queueReleased | contextReleased, reportFile, 1908);
    return 0;
}
