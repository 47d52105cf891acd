// One Ferry testcase: build its kernel, run it as a single work-item on fresh
// host data, read the destination back and check it.
#include "build_failure.h"
#include "common.h"
#include "ferry.h"
#include "results.h"
#include "testcase_table.h"

#include <cstdio>
#include <cstring>

namespace {

// Progress lines print only in verbose runs.
void Progress(const char* line) {
    if (verbose)
        std::puts(line);
}

// CL_MEM_COPY_HOST_PTR copies the HostData block into the buffer at creation, so the kernel sees
// its initial values. `line` is only the number passed on to FatalError.
cl_mem CreateBuffer(cl_context context, cl_mem_flags flags, HostData& data, const HostBlock& block,
                    int line) {
    cl_int err = CL_SUCCESS;
    cl_mem buffer = clCreateBuffer(context, flags | CL_MEM_COPY_HOST_PTR, block.size,
                                   BlockBytes(data, block), &err);
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, line);
    return buffer;
}

// Sets every argument before looking at any result, as one check.
void SetArguments(cl_kernel kernel, const TestcaseSpec& layout, HostData& data, cl_mem source,
                  cl_mem destination) {
    // Results are ORed, so one FatalError covers every argument. The number reported is the OR of
    // the codes, not one call's code.
    cl_int err = CL_SUCCESS;
    for (int i = 0; i < layout.argCount; ++i) {
        const ArgSpec& arg = layout.args[i];
        switch (arg.kind) {
        case ArgKind::Source:
            err |= clSetKernelArg(kernel, i, sizeof(cl_mem), &source);
            break;
        case ArgKind::Destination:
            err |= clSetKernelArg(kernel, i, sizeof(cl_mem), &destination);
            break;
        case ArgKind::Value:
            err |= clSetKernelArg(kernel, i, arg.value.size, BlockBytes(data, arg.value));
            break;
        case ArgKind::Local:
            // A Local argument gets only a size and a null pointer, which reserves local memory of
            // that size for the kernel.
            err |= clSetKernelArg(kernel, i, arg.value.size, nullptr);
            break;
        }
    }
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, 979);
}

} // namespace

int RunTestcase(cl_context context, cl_device_id device, cl_command_queue queue, int testcase) {
    const TestcaseSpec& layout = testcaseSpecs[testcase];
    // A new HostData per call restores every initial value, so one testcase's writes never reach
    // the next.
    HostData data;
    if (verbose)
        std::printf("Running %s testcase %d...\n", unitName, testcase);
    Progress("Creating program...");
    const char* source = testcaseSources[testcase];
    const std::size_t length = std::strlen(source);
    cl_int err = CL_SUCCESS;
    cl_program program = clCreateProgramWithSource(context, 1, &source, &length, &err);
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, 458);

    Progress("Building program...");
    err = clBuildProgram(program, 0, nullptr, "-cl-fast-relaxed-math", nullptr, nullptr);
    if (err != CL_SUCCESS)
        return ReportBuildFailure(program, device, testcase, err);

    Progress("Creating kernel...");
    cl_kernel kernel = clCreateKernel(program, "ferry", &err);
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, 486);

    Progress("Creating buffers...");
    cl_mem sourceBuffer = nullptr;
    // Without a source block, sourceBuffer stays null and is skipped at release.
    if (layout.source.size != 0)
        sourceBuffer =
            CreateBuffer(context, CL_MEM_READ_ONLY, data, layout.source, layout.sourceLine);
    cl_mem destinationBuffer =
        CreateBuffer(context, CL_MEM_WRITE_ONLY, data, layout.destination, layout.destinationLine);

    Progress("Performing kernel...");
    SetArguments(kernel, layout, data, sourceBuffer, destinationBuffer);
    // One work-item in one work-group. Kernel 3 returns at once for any other global id.
    const std::size_t globalSize = 1;
    const std::size_t localSize = 1;
    err = clEnqueueNDRangeKernel(queue, kernel, 1, nullptr, &globalSize, &localSize, 0, nullptr,
                                 nullptr);
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, 994);

    Progress("Reading back results...");
    // The read is blocking, so data holds the results before CheckResults. It overwrites the same
    // HostData block the buffer was created from.
    err = clEnqueueReadBuffer(queue, destinationBuffer, CL_TRUE, 0, layout.destination.size,
                              BlockBytes(data, layout.destination), 0, nullptr, nullptr);
    if (err != CL_SUCCESS)
        FatalError(err, reportFile, layout.readLine);

    const int result = CheckResults(testcase, data, stdout);

    // Buffer release results are ignored; only the kernel and program releases can end the
    // process.
    const cl_int kernelReleased = clReleaseKernel(kernel);
    const cl_int programReleased = clReleaseProgram(program);
    if ((kernelReleased | programReleased) != CL_SUCCESS)
        FatalError(kernelReleased | programReleased, reportFile, 1828);
    clReleaseMemObject(destinationBuffer);
    if (sourceBuffer)
        clReleaseMemObject(sourceBuffer);
    return result;
}
