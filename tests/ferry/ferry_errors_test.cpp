// Ferry's bad arguments and fatal reports, through the stand-in's injected
// failures and without a GPU device.
#include "ferry_run.h"

#include <gtest/gtest.h>

namespace {

using namespace ferry_e2e;

std::string FatalReport(int code, int line) {
    return "\n !!! Error # " + std::to_string(code) + " at line " + std::to_string(line) +
           " , in file main !!!\n\n";
}

TEST(FerryErrors, BadArgumentsStopBeforeAnyOpenCLCall) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"26"}, "Invalid testcase (26).  Valid testcase: [0..25].\n"},
        {{"3", "99"}, "Invalid testcase (99).  Valid testcase: [0..25].\n"},
        {{"2147483647"}, "Invalid testcase (2147483647).  Valid testcase: [0..25].\n"},
        // Past the range of int: held at its largest value.
        {{"2147483648"}, "Invalid testcase (2147483647).  Valid testcase: [0..25].\n"},
        {{"4294967297"}, "Invalid testcase (2147483647).  Valid testcase: [0..25].\n"},
        {{"99999999999"}, "Invalid testcase (2147483647).  Valid testcase: [0..25].\n"},
        {{"99999999999999999999999"}, "Invalid testcase (2147483647).  Valid testcase: [0..25].\n"},
        {{"-x"}, "Invalid option (-x).\n"},
        {{"-"}, "Invalid option (-).\n"},
        {{"-v", "-5"}, "Invalid option (-5).\n"},
        {{"7", "-V"}, "Invalid option (-V).\n"},
    };
    const e2e::TempDir dir("ferry");
    for (const auto& c : cases) {
        // The layer writes its report only once an OpenCL call loaded it.
        const std::string report = dir.file("live");
        e2e::RunResult r = RunFerry(c.args, {{"CL_STANDIN_LIVE_REPORT", report}});
        EXPECT_EQ(r.status, 1) << c.args.back();
        EXPECT_EQ(r.err, c.message) << c.args.back();
        EXPECT_EQ(r.out, "") << c.args.back();
        EXPECT_EQ(e2e::readFile(report), "") << c.args.back();
    }
}

// -1: no device of the type asked for.
TEST(FerryErrors, WithoutAGpuDeviceTheRunEndsAtLine1876) {
    e2e::RunResult r = RunFerry({"-v"}, {}, {"OPENCL_LAYERS"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, verboseHeader);
    EXPECT_EQ(r.err, FatalReport(-1, 1876));
}

// Each row fails one OpenCL call (or two, whose codes -2 and -3 the report
// joins by bitwise OR into -1) and expects the report of its line.
TEST(FerryErrors, AFailedCallEndsTheRunWithItsLine) {
    const struct {
        std::vector<std::string> args;
        const char* failures;
        int code;
        int line;
    } cases[] = {
        // Set-up and release in main.
        {{}, "clGetPlatformIDs:1:-1001", -1001, 1872},
        {{}, "clGetDeviceIDs:1:-1", -1, 1876},
        {{}, "clCreateContext:1:-6", -6, 1880},
        {{}, "clCreateCommandQueue:1:-6", -6, 1884},
        {{"2"}, "clReleaseCommandQueue:1:-36", -36, 1908},
        {{"2"}, "clReleaseCommandQueue:1:-2,clReleaseContext:1:-3", -1, 1908},
        // Inside a testcase.
        {{"0"}, "clCreateProgramWithSource:1:-6", -6, 458},
        {{"0"}, "clBuildProgram:1:-11,clGetProgramBuildInfo:1:-30", -30, 467},
        {{"0"}, "clCreateKernel:1:-46", -46, 486},
        {{"0"}, "clCreateBuffer:1:-61", -61, 497},
        {{"0"}, "clCreateBuffer:2:-61", -61, 504},
        {{"2"}, "clCreateBuffer:1:-4", -4, 529},
        {{"25"}, "clCreateBuffer:2:-4", -4, 840},
        {{"0"}, "clSetKernelArg:3:-51", -51, 979},
        {{"0"}, "clSetKernelArg:1:-2,clSetKernelArg:2:-3", -1, 979},
        {{"0"}, "clEnqueueNDRangeKernel:1:-5", -5, 994},
        {{"21"}, "clEnqueueReadBuffer:1:-5", -5, 1258},
        {{"0"}, "clReleaseKernel:1:-48", -48, 1828},
        {{"0"}, "clReleaseKernel:1:-2,clReleaseProgram:1:-3", -1, 1828},
        // A run of all ends in testcase 3, the fourth read.
        {{}, "clEnqueueReadBuffer:4:-5", -5, 1036},
    };
    for (const auto& c : cases) {
        e2e::RunResult r = RunFerry(c.args, {{"CL_STANDIN_FAIL", c.failures}});
        EXPECT_EQ(r.status, 1) << c.failures;
        EXPECT_EQ(r.err, FatalReport(c.code, c.line)) << c.failures;
        if (c.args.empty()) {
            EXPECT_EQ(r.out, "") << c.failures;
        }
    }
}

// The read right after the launch fails while the implementation is still
// compiling the kernel: the run ends with everything printed before, the
// report and status 1 all the same.
TEST(FerryErrors, AFatalErrorWhileTheKernelCompilesEndsWithTheReport) {
    const e2e::BusyAtExit busy;
    Env env = busy.env();
    env.push_back({"CL_STANDIN_FAIL", "clEnqueueReadBuffer:1:-5"});
    e2e::RunResult r = RunFerry({"-v", "0"}, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, verboseHeader + Steps(0));
    EXPECT_EQ(r.err, FatalReport(-5, 1009));
}

TEST(FerryErrors, ProgressStopsAtTheFailedStep) {
    e2e::RunResult r = RunFerry({"-v", "4"}, {{"CL_STANDIN_FAIL", "clCreateKernel:1:-46"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, verboseHeader +
                         "Running Ferry testcase 4...\nCreating program...\nBuilding program...\n"
                         "Creating kernel...\n");
}

} // namespace
