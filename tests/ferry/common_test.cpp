// The unit-test header: command line, fatal report, error check and the
// extension query on the GPU device.
#include "common.h"
#include "run_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using testing::Eq;
using testing::ExitedWithCode;

// Forked children must not inherit an OpenCL runtime's threads.
class Common : public testing::Test {
  protected:
    void SetUp() override {
        // With the "threadsafe" style, each death test re-runs the test binary instead of only
        // forking.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        e2e::deathTestsThroughEmulator();
        verbose = 0;
    }
};

// Prepends a program name and ends argv with a null pointer, the same shape main receives. args is
// a copy, so the char pointers stay valid through the call.
int Parse(std::vector<std::string> args, int* testcase) {
    args.insert(args.begin(), "Ferry");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(args.size()), argv.data(), 26, testcase);
}

TEST_F(Common, CommandLineSetsVerboseAndTheTestcase) {
    struct Case {
        std::vector<std::string> args;
        int verbose;
        int testcase;
    } cases[] = {
        {{}, 0, -1},
        {{"-v"}, 1, -1},
        {{"-verbose"}, 1, -1},
        {{"7"}, 1, 7},
        {{"-v", "25"}, 1, 25},
        {{"3", "7"}, 1, 7},
        {{"abc"}, 1, 0},
        {{""}, 1, 0},
        {{"7x"}, 1, 7},
        {{"+5"}, 1, 5},
        {{"0025"}, 1, 25},
        {{"  12"}, 1, 12},
        // A negative number gets past the bound only behind blanks; it means all.
        {{" -3"}, 1, -3},
        {{" -2147483648"}, 1, INT_MIN},
        // Below the range of int: held at its lowest value, so all as well.
        {{" -2147483649x"}, 1, INT_MIN},
        {{" -99999999999999999999999"}, 1, INT_MIN},
    };
    // The testcase starts at 99 so each row proves that ParseCommandLine wrote it. The rows show
    // that any argument sets verbose, that the last number wins, and that a number's leading
    // digits are read ("7x" gives 7, "abc" gives 0).
    for (const Case& c : cases) {
        verbose = 0;
        int testcase = 99;
        Parse(c.args, &testcase);
        std::string name = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(verbose, c.verbose) << name;
        EXPECT_EQ(testcase, c.testcase) << name;
    }
}

TEST_F(Common, FatalErrorReportsCodeLineAndFile) {
    // The exact text is matched on standard error, and the exit status must be 1.
    EXPECT_EXIT(FatalError(-5, "main", 994), ExitedWithCode(1),
                Eq("\n !!! Error # -5 at line 994 , in file main !!!\n\n"));
}

TEST_F(Common, CheckErrorPassesOnlyTheExpectedValue) {
    // Equal values return normally. The second call shows that a mismatch reports the value
    // received, 3, and not the expected 0.
    CheckError(-11, -11, "main", 12);
    EXPECT_EXIT(CheckError(3, 0, "../common", 40), ExitedWithCode(1),
                Eq("\n !!! Error # 3 at line 40 , in file ../common !!!\n\n"));
}

TEST(ExtensionList, MatchesWholeNamesOnly) {
    const char* list = "cl_khr_fp64  cl_khr_int64_base_atomics cl_khr_fp16 ";
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"cl_khr_fp64", true},
        {"cl_khr_int64_base_atomics", true},
        {"cl_khr_fp16", true},
        {"cl_khr_fp", false},
        {"fp64", false},
        {"cl_khr_int64", false},
        {"cl_khr_fp64  cl_khr_int64_base_atomics", false},
        {"", false},
    };
    // The rows show that a name matches only between blanks or the ends of the list: prefixes,
    // suffixes, two names joined by a double blank, and the empty name all fail.
    for (const Case& c : cases)
        EXPECT_EQ(ExtensionListHas(list, c.name), c.found) << c.name;
    EXPECT_FALSE(ExtensionListHas("", "cl_khr_fp64"));
}

// EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions returning
// void.
cl_device_id GpuDevice() {
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    EXPECT_EQ(clGetPlatformIDs(1, &platform, nullptr), CL_SUCCESS);
    EXPECT_EQ(clGetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 1, &device, nullptr), CL_SUCCESS);
    return device;
}

std::string FirstExtension(cl_device_id device) {
    // Passing one byte less than the buffer keeps the zero-filled last byte, so the list is always
    // terminated.
    char extensions[8192] = {};
    EXPECT_EQ(
        clGetDeviceInfo(device, CL_DEVICE_EXTENSIONS, sizeof extensions - 1, extensions, nullptr),
        CL_SUCCESS);
    std::string list = extensions;
    std::size_t start = list.find_first_not_of(' ');
    // Skips leading blanks and stops at the next blank. With no blank after the name, find returns
    // npos and substr takes the rest.
    return list.substr(start, list.find(' ', start) - start);
}

TEST(ExtensionQuery, AnswersForTheDevice) {
    cl_device_id device = GpuDevice();
    const std::string present = FirstExtension(device);
    ASSERT_GT(present.size(), 1u);
    // Dropping the last character leaves a name that is only a prefix of a real one, so the query
    // must answer 0.
    const std::string prefix = present.substr(0, present.size() - 1);

    // The flag starts at 7 so the test can tell that each call wrote 0 or 1.
    unsigned char supported = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(IsExtensionSupported(device, present.c_str(), &supported), CL_SUCCESS);
    EXPECT_EQ(supported, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    EXPECT_EQ(IsExtensionSupported(device, prefix.c_str(), &supported), CL_SUCCESS);
    EXPECT_EQ(supported, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Extension \"" + prefix + "\" is not supported.\n");
}

TEST(ExtensionQuery, ReportsAFailedQuery) {
    unsigned char supported = 7;
    testing::internal::CaptureStderr();
    // A null device makes the size query fail with CL_INVALID_DEVICE, -33. The flag is still
    // cleared, and the error goes to standard error.
    EXPECT_EQ(IsExtensionSupported(nullptr, "cl_khr_fp64", &supported), CL_INVALID_DEVICE);
    EXPECT_EQ(supported, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: failed to determine size of device extensions string at ../common:126 "
              "(err = -33)\n");
}

} // namespace
