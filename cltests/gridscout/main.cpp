// GridScout: runs a kernel that writes its global, local and group ids under
// one of six work-size settings and prints them.
#include "fatal_error.h"
#include "testcases.h"

#include <CL/cl.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    int testcase = 0;
    // On failure ChooseTestcase still stores the number it read, so the message shows the rejected
    // value.
    if (!ChooseTestcase(argc, argv, &testcase)) {
        std::printf("Incorrect testcase (%d).\n", testcase);
        return 1;
    }
    std::printf("%s Starting...\n\n", argv[0]);
    std::printf("Initializing OpenCL...\n");

    cl_int err = CL_SUCCESS;
    cl_platform_id platform = nullptr;
    // The line numbers passed to CheckError are fixed values that the fatal report prints as
    // given; they are not positions in this file.
    CheckError(clGetPlatformIDs(1, &platform, nullptr), CL_SUCCESS, "main", 179);
    cl_device_id device = nullptr;
    CheckError(clGetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 1, &device, nullptr), CL_SUCCESS,
               "main", 183);
    // Create calls return the object and report their status through err, so err is checked right
    // after each one.
    cl_context context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &err);
    CheckError(err, CL_SUCCESS, "main", 187);
    cl_command_queue queue = clCreateCommandQueue(context, device, 0, &err);
    CheckError(err, CL_SUCCESS, "main", 191);

    std::printf("Initializing OpenCL GridScout...\n");
    std::printf("Creating GridScout program...\n");
    const char* source = testcaseSources[testcase];
    const size_t sourceLength = std::strlen(source);
    cl_program program = clCreateProgramWithSource(context, 1, &source, &sourceLength, &err);
    CheckError(err, CL_SUCCESS, "main", 202);
    std::printf("Building GridScout program...\n");
    CheckError(clBuildProgram(program, 0, nullptr, "-cl-fast-relaxed-math", nullptr, nullptr),
               CL_SUCCESS, "main", 206);

    std::printf("Creating GridScout kernels...\n");
    cl_kernel kernel = clCreateKernel(program, "gridscout", &err);
    CheckError(err, CL_SUCCESS, "main", 210);
    std::printf("Creating OpenCL memory objects...\n");
    cl_int results[resultCount];
    // Every byte 0xff makes every entry -1, so an entry the kernel never writes reads back and
    // prints as ffffffff; CL_MEM_COPY_HOST_PTR copies this fill into the buffer when it is
    // created.
    std::memset(results, 0xff, sizeof results);
    cl_mem buffer = clCreateBuffer(context, CL_MEM_WRITE_ONLY | CL_MEM_COPY_HOST_PTR,
                                   sizeof results, results, &err);
    CheckError(err, CL_SUCCESS, "main", 218);

    std::printf("Performing GridScout...\n\n");
    CheckError(clSetKernelArg(kernel, 0, sizeof buffer, &buffer), CL_SUCCESS, "main", 233);
    const WorkSizes& sizes = testcaseWorkSizes[testcase];
    // Dimensions, offset, global and local sizes all come from the testcase's row; in the
    // one-dimension rows only the first entry of each array is used.
    CheckError(clEnqueueNDRangeKernel(queue, kernel, sizes.dimensions, sizes.offset,
                                      sizes.globalSize, sizes.localSize, 0, nullptr, nullptr),
               CL_SUCCESS, "main", 309);
    std::printf("Reading back OpenCL results...\n");
    // The read is blocking and the queue was created with no properties, so it is in order: it
    // runs after the kernel, and results is filled before PrintResults reads it.
    CheckError(clEnqueueReadBuffer(queue, buffer, CL_TRUE, 0, sizeof results, results, 0, nullptr,
                                   nullptr),
               CL_SUCCESS, "main", 321);
    PrintResults(testcase, results);

    // One statement per release: the operands of | may be evaluated in any order.
    cl_int released = clReleaseKernel(kernel);
    // Or-ing the two codes gives nonzero if either release failed, but the value CheckError
    // reports is the combined code, not either call's own.
    released |= clReleaseProgram(program);
    CheckError(released, CL_SUCCESS, "main", 352);
    // The buffer, queue and context are released only after the kernel and program that used them.
    released = clReleaseMemObject(buffer);
    released |= clReleaseCommandQueue(queue);
    released |= clReleaseContext(context);
    CheckError(released, CL_SUCCESS, "main", 359);
    return 0;
}
