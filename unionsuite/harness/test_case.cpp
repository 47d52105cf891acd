// TestCase and the runner protocol.
#include "test_case.h"

#include <cmath>
#include <iostream>

namespace unionsuite {

// The program and context are stored as wrapper copies held by the object, while the device vector
// is only pointed to.
TestCase::TestCase(const cl::Program& program, const cl::Context& context,
                   std::vector<cl::Device>* devices)
    : program(program), context(context), devices(devices) {}

TestCase::~TestCase() = default;

void TestCase::setup() {}

void TestCase::cleanup() {}

namespace {

// Builds for every device of the list; on failure writes each device's
// build log and an empty line, then raises the build's error.
void build(const cl::Program& program, const std::vector<cl::Device>& devices) {
    // clBuildProgram takes a C array of raw ids, so the wrapper list is unwrapped here.
    std::vector<cl_device_id> ids;
    for (const cl::Device& device : devices)
        ids.push_back(device());
    // The raw call returns its status instead of throwing, which lets every build log be printed
    // before the error is raised.
    const cl_int status = ::clBuildProgram(program(), static_cast<cl_uint>(ids.size()), ids.data(),
                                           nullptr, nullptr, nullptr);
    if (status == CL_SUCCESS)
        return;
    for (const cl::Device& device : devices) {
        const std::string log = program.getBuildInfo<CL_PROGRAM_BUILD_LOG>(device);
        std::cerr << log.c_str() << "\n" << std::endl;
    }
    throw cl::Error(status, "clBuildProgram");
}

// Everything the runner owns lives in this frame, so that an error releases
// it in reverse order of creation before the report.
int runOwned(const TestInfo& info, TestBody body) {
    std::vector<cl::Platform> platforms;
    cl::Platform::get(&platforms);
    if (platforms.empty()) {
        std::cerr << "Failed to find any platforms." << std::endl;
        return 0;
    }
    // The property list ends with 0, and only the first platform is used.
    cl_context_properties properties[] = {
        CL_CONTEXT_PLATFORM, reinterpret_cast<cl_context_properties>(platforms[0]()), 0};
    cl::Context context(CL_DEVICE_TYPE_GPU, properties);
    std::vector<cl::Device> devices = context.getInfo<CL_CONTEXT_DEVICES>();
    // A missing source returns 0 after the context exists, and no program is created.
    if (!info.kernelSource) {
        std::cerr << "OpenCL program not found." << std::endl;
        return 0;
    }
    cl::Program program(context, std::string(info.kernelSource));
    build(program, devices);
    std::cout << "Running test " << info.name << info.bannerDots << std::endl;
    // devices points into this frame, so it is valid only while body runs.
    return body(program, context, &devices, info);
}

} // namespace

int runTest(const TestInfo& info, TestBody body) {
    try {
        // Only cl::Error is caught here; any other exception leaves runTest.
        return runOwned(info, body);
    } catch (const cl::Error& error) {
        reportError(std::cerr, error);
        return 0;
    }
}

int iterate(TestCase& test, const TestInfo& info) {
    test.setup();
    int pass = 1;
    // Numbering starts at 1 for the RUN lines, and every iteration runs even after a failure.
    for (int i = 1; i <= info.iterations; ++i) {
        const bool passed = test.run();
        if (!passed)
            pass = 0;
        // Take iterations that fail on run 2 and pass on run 3. In verdictSoFar mode run 3 prints
        // "FAILED!"; in iteration mode it prints "PASSED".
        const bool word = info.runWord == RunWord::verdictSoFar ? pass == 1 : passed;
        std::cout << "RUN " << i << ": " << (word ? "PASSED" : "FAILED!") << std::endl;
    }
    test.cleanup();
    return pass;
}

std::size_t roundedGlobalSize(int numElements, std::size_t localSize) {
    const float local = static_cast<float>(localSize);
    // Take numElements 10 and localSize 256: ceil(10 * (1/256)) = 1, which gives 256.
    return static_cast<std::size_t>(std::ceil(static_cast<float>(numElements) * (1.0f / local)) *
                                    local);
}

void reportError(std::ostream& out, const cl::Error& error) {
    out << "ERROR: " << error.what() << "(" << error.err() << ")" << std::endl;
}

} // namespace unionsuite
