// lanecheck's tests: build each kernel, expect the build to fail, and run and
// check the copy of a kernel that builds anyway.
#include "run_test.h"

#include "copy_check.h"
#include "kernel_source.h"
#include "opencl_setup.h"
#include "test_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void PrintBuildLog(cl_program program, cl_device_id device) {
    size_t size = 0;
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
    char* log = new char[size + 1]();
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log, nullptr);
    log[size] = '\0';
    std::printf("%s\n", log);
    delete[] log;
}

// Runs a kernel that built although it should not have, as one work-item, and
// prints whether it copied its random input vector. Any failed call on the
// way means the copy did not happen.
void RunBuiltKernel(cl_context context, cl_command_queue queue, cl_program program, int variant,
                    const TestItem& item, unsigned char* output, const cl_uint* elementMap) {
    unsigned char* input = MakeInput();
    std::memset(output, 0, item.byteSize);
    char kernelName[64];
    std::snprintf(kernelName, sizeof kernelName, "illegal_vector_size_k%d_%s%u", variant,
                  item.typeName, item.baseSize);

    cl_int err = CL_SUCCESS;
    cl_mem inputBuffer = clCreateBuffer(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                        item.byteSize, input, &err);
    cl_mem resultBuffer = nullptr;
    cl_kernel kernel = nullptr;
    if (err == CL_SUCCESS)
        resultBuffer = clCreateBuffer(context, CL_MEM_WRITE_ONLY, item.byteSize, nullptr, &err);
    if (err == CL_SUCCESS)
        kernel = clCreateKernel(program, kernelName, &err);
    if (err == CL_SUCCESS)
        err = clSetKernelArg(kernel, 0, sizeof inputBuffer, &inputBuffer);
    if (err == CL_SUCCESS)
        err = clSetKernelArg(kernel, 1, sizeof resultBuffer, &resultBuffer);
    const size_t one = 1;
    if (err == CL_SUCCESS)
        err = clEnqueueNDRangeKernel(queue, kernel, 1, nullptr, &one, &one, 0, nullptr, nullptr);
    if (err == CL_SUCCESS)
        err = clEnqueueReadBuffer(queue, resultBuffer, CL_TRUE, 0, item.byteSize, output, 0,
                                  nullptr, nullptr);

    // The comparison runs whatever happened, so its line about the host's
    // sizes heads every copy verdict; after a failed call it cannot count.
    const int copied = CompareValues(input, output, elementMap);
    if (err == CL_SUCCESS && copied == 1)
        std::printf("Values copied sucessfully.\n");
    else
        std::printf("Values cannot copied as expected.\n");

    if (kernel != nullptr)
        clReleaseKernel(kernel);
    if (inputBuffer != nullptr)
        clReleaseMemObject(inputBuffer);
    if (resultBuffer != nullptr)
        clReleaseMemObject(resultBuffer);
    delete[] input;
}

// Builds one variant's kernel and judges its build: 0 for the expected
// CL_BUILD_PROGRAM_FAILURE, -1 when it built, else the build's code.
// Clears *programCreated when the program could not be created (-1).
int RunVariant(cl_device_id device, cl_context context, cl_command_queue queue,
               const TestItem& item, int variant, unsigned char* output, cl_uint* elementMap,
               bool* programCreated) {
    char source[kernelSourceCapacity];
    cl_uint length = 0;
    GenerateKernelSource(source, &length, item.typeName, item.baseSize, item.illegalSize, variant,
                         elementMap);
    const char* text = source;
    const size_t textLength = length;
    cl_int err = CL_SUCCESS;
    cl_program program = clCreateProgramWithSource(context, 1, &text, &textLength, &err);
    if (err != CL_SUCCESS) {
        std::printf("Program cannot be created!\n");
        *programCreated = false;
        return -1;
    }

    int result = clBuildProgram(program, 1, &device, nullptr, nullptr, nullptr);
    if (result == CL_BUILD_PROGRAM_FAILURE) {
        PrintBuildLog(program, device);
        result = 0;
    } else if (result == CL_SUCCESS) {
        std::printf("The code below compiled:\n\n%s", source);
        RunBuiltKernel(context, queue, program, variant, item, output, elementMap);
        result = -1;
    }
    clReleaseProgram(program);
    return result;
}

} // namespace

int RunTest(cl_device_id device, cl_context context, cl_command_queue queue, int) {
    const TestItem& item = testItems[currentTest];
    unsigned char* output = new unsigned char[item.byteSize];
    cl_uint* elementMap = new cl_uint[item.baseSize];
    int result = 0;
    bool programCreated = true;
    for (int variant = 1; variant <= 2 && programCreated; ++variant)
        result =
            RunVariant(device, context, queue, item, variant, output, elementMap, &programCreated);
    delete[] output;
    delete[] elementMap;
    ++currentTest;
    return result;
}

void RunTestList(int count) {
    int passed = 0;
    int failed = 0;
    currentTest = 0;
    for (int i = 0; i < count; ++i) {
        std::printf("%s\n", testTitles[i]);
        if (testFunctions[i](deviceId, context, commandQueue, 0) == 0) {
            std::printf("PASSED\n");
            ++passed;
        } else {
            std::printf("FAILED\n");
            ++failed;
        }
    }
    std::printf("\nDONE!\n\nPASSED: %d\nFAILED: %d\nTOTAL: %d\n", passed, failed, count);
}

int RunAllTests() {
    int count = CountTests();
    AllocateTestList(count);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    FillTestList(count);
    RunTestList(count);
    FreeTestList();
    return 0;
}
