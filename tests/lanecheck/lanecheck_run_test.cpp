// The lanecheck program end to end: one whole run on PoCL through the GPU
// stand-in, and runs whose OpenCL set-up fails.
#include "lanecheck_output.h"

#include <gtest/gtest.h>

namespace {

using namespace lanecheck_e2e;

// PoCL refuses all 182 kernels: each test shows two build logs and passes.
TEST(Lanecheck, WholeRunRejectsEveryKernel) {
    const LiveReportFile live;
    e2e::RunResult r = RunWithLiveReport({LANECHECK_PATH}, {}, live.path);
    EXPECT_EQ(r.status, 1);

    std::vector<std::string> pieces;
    for (const std::string& title : AllTitles())
        pieces.insert(pieces.end(), {title + "\n", buildLog, buildLog, "PASSED\n"});
    pieces.push_back(Totals(91, 0, 91));
    EXPECT_TRUE(MatchesPieces(r.out, pieces));
    EXPECT_EQ(r.out.find("The code below compiled:"), std::string::npos);

    EXPECT_TRUE(AllReleased(live.path));
    auto report = LiveReport(live.path);
    EXPECT_EQ(report["program"].first, 182);
    EXPECT_EQ(report["context"].first, 1);
    EXPECT_EQ(report["queue"].first, 1);
    EXPECT_EQ(report["kernel"].first, 0);
}

// Without OpenCL objects every test fails to create its program; the
// releases fail too, and the exit status is 0. Arguments change nothing.
TEST(Lanecheck, FailedSetUpRunsEveryTestWithoutObjects) {
    struct Case {
        const char* knob; // nullptr: no GPU device at all
        const char* message;
    } cases[] = {
        {nullptr, "Error getting device ids\n"},
        {"clGetPlatformIDs:1:-1001", "Error getting platform id!\n"},
        {"clCreateContext:1:-6", "Error creating context\n"},
        {"clCreateCommandQueue:1:-6", "Error creating command queue\n"},
    };
    std::string expected;
    for (const std::string& title : AllTitles())
        expected += title + "\nProgram cannot be created!\nFAILED\n";
    expected += Totals(0, 91, 91) + "Error releasing command queue\nError releasing context\n";

    for (const Case& c : cases) {
        e2e::RunResult r;
        if (c.knob == nullptr) {
            e2e::RunOptions options;
            options.unsetEnv = {"OPENCL_LAYERS"};
            r = e2e::run({LANECHECK_PATH, "7", "abc"}, options);
        } else {
            const LiveReportFile live;
            r = RunWithLiveReport({LANECHECK_PATH}, {{"CL_STANDIN_FAIL", c.knob}}, live.path);
            // A context whose queue could not be created is released at once.
            EXPECT_TRUE(AllReleased(live.path)) << c.message;
        }
        EXPECT_EQ(r.status, 0) << c.message;
        EXPECT_EQ(r.out, c.message + expected) << c.message;
    }
}

} // namespace
