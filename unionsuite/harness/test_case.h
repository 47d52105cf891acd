// TestCase, the abstract base of every unionsuite test, and the runner
// protocol that every test's runner follows.
#pragma once

#include <CL/opencl.hpp>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace unionsuite {

class TestCase {
  public:
    // Takes a reference of its own to the program and to the context; the
    // device list stays the runner's.
    TestCase(const cl::Program& program, const cl::Context& context,
             std::vector<cl::Device>* devices);
    // Releases the context, then the program (members in reverse order).
    virtual ~TestCase();
    virtual void setup();
    virtual bool run() = 0; // one iteration; true when it found no failure
    virtual void cleanup();

    cl::Program program;
    cl::Context context;
    std::vector<cl::Device>* devices;
};

enum class RunWord {
    verdictSoFar, // "FAILED!" from the first failed iteration on
    iteration,    // each iteration's own result
};

// What the runner needs of one test besides its test object.
struct TestInfo {
    std::string name;       // "add_union_arrays_1"
    const char* bannerDots; // "..."
    int iterations;         // 10
    RunWord runWord;
    const char* kernelSource; // null: "OpenCL program not found."
};

// Constructs the test object on its stack, runs its iterations and returns
// the pass flag.
using TestBody = int (*)(const cl::Program& program, const cl::Context& context,
                         std::vector<cl::Device>* devices, const TestInfo& info);

// The runner protocol: platform list, GPU context, device list, program from
// the kernel source and its build (each device's build log on a failure),
// banner, then `body`. An OpenCL error anywhere ends the test after
// everything was released, with its report on standard error; result 0.
int runTest(const TestInfo& info, TestBody body);

// setup, the iterations with their RUN lines, cleanup; returns the pass flag.
int iterate(TestCase& test, const TestInfo& info);

// numElements rounded up to a multiple of localSize, in single precision.
std::size_t roundedGlobalSize(int numElements, std::size_t localSize);

// "ERROR: " text "(" code ")"
void reportError(std::ostream& out, const cl::Error& error);

} // namespace unionsuite
