// A testcase whose program does not build, on a real compiler error.
#include "build_failure.h"
#include "common.h"
#include "ferry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BuildFailure : public testing::Test {
  protected:
    // Any failure here aborts the test, so the tests can assume a GPU device and a context.
    void SetUp() override {
        cl_platform_id platform = nullptr;
        ASSERT_EQ(clGetPlatformIDs(1, &platform, nullptr), CL_SUCCESS);
        ASSERT_EQ(clGetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 1, &device, nullptr), CL_SUCCESS);
        cl_int err = CL_SUCCESS;
        context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &err);
        ASSERT_EQ(err, CL_SUCCESS);
    }
    void TearDown() override {
        // verbose is a global that the first test sets to 1. It is reset so later tests start
        // quiet.
        verbose = 0;
        if (context)
            clReleaseContext(context);
    }

    // A program that fails to build, and the build's error.
    cl_program Broken(cl_int* buildError) {
        // The unbalanced parenthesis makes the device compiler reject the source, so
        // clBuildProgram fails for real.
        const char* source = "__kernel void ferry( { }";
        cl_int err = CL_SUCCESS;
        cl_program program = clCreateProgramWithSource(context, 1, &source, nullptr, &err);
        EXPECT_EQ(err, CL_SUCCESS);
        *buildError =
            clBuildProgram(program, 0, nullptr, "-cl-fast-relaxed-math", nullptr, nullptr);
        return program;
    }

    cl_device_id device = nullptr;
    cl_context context = nullptr;
};

TEST_F(BuildFailure, VerbosePrintsTheErrorAndTheLog) {
    cl_int buildError = CL_SUCCESS;
    cl_program program = Broken(&buildError);
    ASSERT_EQ(buildError, CL_BUILD_PROGRAM_FAILURE);
    verbose = 1;
    testing::internal::CaptureStdout();
    // With verbose set, testcase 5's build failure yields testcaseNotBuilt and prints the error
    // code.
    EXPECT_EQ(ReportBuildFailure(program, device, 5, buildError), testcaseNotBuilt);
    std::string out = testing::internal::GetCapturedStdout();
    // -11 is CL_BUILD_PROGRAM_FAILURE, asserted just above. The build log follows the head, so
    // "error" is searched for only after it.
    const std::string head = "Build Error: -11\n";
    ASSERT_EQ(out.compare(0, head.size(), head), 0) << out;
    EXPECT_NE(out.find("error", head.size()), std::string::npos) << out;
}

TEST_F(BuildFailure, QuietRunPrintsNothingAndTestcase22Passes) {
    cl_int buildError = CL_SUCCESS;
    cl_program program = Broken(&buildError);
    testing::internal::CaptureStdout();
    // The same failure passed as testcase 22 counts as passed, and with verbose at 0 nothing is
    // printed.
    EXPECT_EQ(ReportBuildFailure(program, device, 22, buildError), testcasePassed);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
