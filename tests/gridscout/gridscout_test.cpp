// The GridScout program end to end on PoCL through the GPU stand-in: the ids
// of each testcase, its command line and its fatal error report.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Printed before any OpenCL step. It begins with the program path, as passed to it as argv[0].
const std::string head = std::string(GRIDSCOUT_PATH) + " Starting...\n\nInitializing OpenCL...\n";
// The progress lines in order, including the empty line after "Performing GridScout...". The ids
// follow after "Reading back".
const std::string steps = "Initializing OpenCL GridScout...\n"
                          "Creating GridScout program...\n"
                          "Building GridScout program...\n"
                          "Creating GridScout kernels...\n"
                          "Creating OpenCL memory objects...\n"
                          "Performing GridScout...\n"
                          "\n"
                          "Reading back OpenCL results...\n";

// Eight work items, each printing its global id as eight hex digits and a trailing space.
const std::string globalX = "[0] 00000000 \n[1] 00000001 \n[2] 00000002 \n[3] 00000003 \n"
                            "[4] 00000004 \n[5] 00000005 \n[6] 00000006 \n[7] 00000007 \n";
// A 2 by 2 grid with the first coordinate varying fastest.
const std::string globalXY = "[0,0] 00000000 00000000\n"
                             "[1,0] 00000001 00000000\n"
                             "[0,1] 00000000 00000001\n"
                             "[1,1] 00000001 00000001\n";

// Puts the program path first as argv[0] and passes any extra environment variables to the run.
e2e::RunResult GridScout(std::vector<std::string> args,
                         std::vector<std::pair<std::string, std::string>> env = {}) {
    args.insert(args.begin(), GRIDSCOUT_PATH);
    e2e::RunOptions options;
    options.setEnv = std::move(env);
    return e2e::run(args, options);
}

// Builds the report a failed OpenCL call prints, followed by "Exiting...". The 128 bytes hold the
// line with two int values.
std::string Fatal(int error, int line) {
    char report[128];
    std::snprintf(report, sizeof report, "\n !!! Error # %i at line %i , in file main !!!\n\n",
                  error, line);
    return std::string(report) + "Exiting...\n";
}

TEST(GridScout, PrintsTheIdsOfEachTestcase) {
    struct Case {
        std::vector<std::string> args;
        std::string ids;
    } cases[] = {
        {{"0"},
         "global_id=00000010 00000020\nlocal_id =00000000 00000000\ngroup_id =00000000 00000000\n"},
        {{"1"}, "dst=00000000 00000001 00000002\ndst=00010000 00010001 00010002\n"},
        {{"2"}, globalX},
        {{"3"}, globalX},
        {{"4"}, globalXY},
        {{"5"}, globalXY},
        {{}, globalX},         // testcase 3
        {{"2", "0"}, globalX}, // several arguments: testcase 3
        {{"abc"},
         std::string("global_id=00000010 00000020\nlocal_id =00000000 00000000\n"
                     "group_id =00000000 00000000\n")}, // no number: testcase 0
    };
    for (const Case& c : cases) {
        std::string name = c.args.empty() ? "(none)" : c.args[0];
        // A fresh directory for each case keeps one run's live report and trace from mixing with
        // the next.
        const e2e::TempDir dir("gridscout");
        const std::string live = dir.file("live.txt"), trace = dir.file("trace.txt");
        e2e::RunResult r =
            GridScout(c.args, {{"CL_STANDIN_LIVE_REPORT", live}, {"CL_STANDIN_TRACE", trace}});
        EXPECT_EQ(r.status, 0) << name << "\n" << r.err;
        EXPECT_EQ(r.out, head + steps + c.ids) << name;
        std::string report = e2e::readFile(live);
        // The program object is created once and every line of the live report shows live=0, so
        // nothing is left unreleased.
        EXPECT_NE(report.find("program created=1 live=0"), std::string::npos) << report;
        for (const std::string& line : e2e::lines(report))
            EXPECT_NE(line.find("live=0"), std::string::npos) << name << ": " << line;
        const std::vector<std::string> calls = e2e::lines(e2e::readFile(trace));
        // Stopping here keeps the slice below from reaching before calls.begin().
        ASSERT_GE(calls.size(), 5u);
        // The run must end with these five releases in this order.
        EXPECT_EQ(
            std::vector<std::string>(calls.end() - 5, calls.end()),
            (std::vector<std::string>{"clReleaseKernel", "clReleaseProgram", "clReleaseMemObject",
                                      "clReleaseCommandQueue", "clReleaseContext"}))
            << name;
    }
}

TEST(GridScout, RefusesANumberThatIsNoTestcase) {
    struct Case {
        const char* arg;
        const char* out;
    } cases[] = {
        {"6", "Incorrect testcase (6).\n"},
        {"-1", "Incorrect testcase (-1).\n"},
        {"4294967299", "Incorrect testcase (2147483647).\n"},
        {"99999999999", "Incorrect testcase (2147483647).\n"},
        {"-4294967296", "Incorrect testcase (-2147483648).\n"},
    };
    for (const Case& c : cases) {
        e2e::RunResult r = GridScout({c.arg});
        EXPECT_EQ(r.status, 1) << c.arg;
        EXPECT_EQ(r.out, c.out) << c.arg;
    }
}

TEST(GridScout, WithoutAGpuDeviceReportsLine183) {
    e2e::RunOptions options;
    options.unsetEnv = {"OPENCL_LAYERS"};
    e2e::RunResult r = e2e::run({GRIDSCOUT_PATH, "3"}, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, head + Fatal(-1, 183));
    EXPECT_EQ(r.err, "");
}

// Each OpenCL call site ends the run with its own line in the report.
TEST(GridScout, AFailedCallReportsItsLine) {
    // Each string is the output printed before the call that fails in its row; each adds the next
    // step's line.
    const std::string create = "Initializing OpenCL GridScout...\nCreating GridScout program...\n";
    const std::string build = create + "Building GridScout program...\n";
    const std::string kernel = build + "Creating GridScout kernels...\n";
    const std::string buffer = kernel + "Creating OpenCL memory objects...\n";
    const std::string perform = buffer + "Performing GridScout...\n\n";
    const std::string read = perform + "Reading back OpenCL results...\n";
    const std::string printed = read + globalX;
    struct Case {
        const char* knob;
        std::string before;
        int error, line;
    } cases[] = {
        {"clGetPlatformIDs:1:-1001", "", -1001, 179},
        {"clGetDeviceIDs:1:-1", "", -1, 183},
        {"clCreateContext:1:-6", "", -6, 187},
        {"clCreateCommandQueue:1:-6", "", -6, 191},
        {"clCreateProgramWithSource:1:-6", create, -6, 202},
        {"clBuildProgram:1:-11", build, -11, 206},
        {"clCreateKernel:1:-46", kernel, -46, 210},
        {"clCreateBuffer:1:-61", buffer, -61, 218},
        {"clSetKernelArg:1:-50", perform, -50, 233},
        {"clEnqueueNDRangeKernel:1:-54", perform, -54, 309},
        {"clEnqueueReadBuffer:1:-5", read, -5, 321},
        {"clReleaseKernel:1:-48", printed, -48, 352},
        {"clReleaseProgram:1:-44", printed, -44, 352},
        {"clReleaseKernel:1:-46,clReleaseProgram:1:-44", printed, -46 | -44, 352},
        {"clReleaseMemObject:1:-38", printed, -38, 359},
        {"clReleaseContext:1:-34", printed, -34, 359},
    };
    // With no argument the run uses testcase 3, so the ids printed are globalX.
    for (const Case& c : cases) {
        e2e::RunResult r = GridScout({}, {{"CL_STANDIN_FAIL", c.knob}});
        EXPECT_EQ(r.status, 1) << c.knob;
        EXPECT_EQ(r.out, head + c.before + Fatal(c.error, c.line)) << c.knob;
    }
}

// The read right after the launch fails while the implementation is still
// compiling the kernel: the buffered output and the report are all written
// and the status is 1 all the same.
TEST(GridScout, AFatalErrorWhileTheKernelCompilesEndsWithTheReport) {
    // busy.env() supplies the variables for this state, and the failing read is added to them. The
    // output runs through every step, then goes straight to the report without printing any ids.
    const e2e::BusyAtExit busy;
    auto env = busy.env();
    env.push_back({"CL_STANDIN_FAIL", "clEnqueueReadBuffer:1:-5"});
    e2e::RunResult r = GridScout({}, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, head + steps + Fatal(-5, 321));
}

} // namespace
