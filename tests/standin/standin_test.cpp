// The GPU stand-in layer on real PoCL: the GPU view, each knob, and the
// object accounting, seen through a small OpenCL program.
#include "knobs.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs the cl_smoke program, adding `env` to the inherited environment, and returns its exit
// status and output.
e2e::RunResult smoke(const std::vector<std::pair<std::string, std::string>>& env = {}) {
    e2e::RunOptions options;
    options.setEnv = env;
    return e2e::run({CL_SMOKE_PATH}, options);
}

TEST(StandinLayer, ShowsTheCpuDeviceAsAGpuAndRunsAKernel) {
    e2e::RunResult r = smoke();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "device type GPU\n"
                     "single fp config denorm=1 round-to-nearest=1\n"
                     "iteration 1: ok\n"
                     "iteration 2: ok\n");
}

// Without OPENCL_LAYERS the GPU device query fails during setup, so only the iteration-0 line is
// printed and the program exits 1.
TEST(StandinLayer, WithoutTheLayerThereIsNoGpu) {
    e2e::RunOptions options;
    options.unsetEnv = {"OPENCL_LAYERS"};
    e2e::RunResult r = e2e::run({CL_SMOKE_PATH}, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "iteration 0: clGetDeviceIDs -1\n");
}

// What a person sees with the system's own OpenCL listing tool.
TEST(StandinLayer, ClinfoListsAGpuOnlyThroughTheLayer) {
    // Keeps the last word of each line that begins with "  Device Type", giving one entry per
    // device that clinfo lists.
    auto deviceTypes = [](const std::string& out) {
        std::vector<std::string> types;
        for (const std::string& line : e2e::lines(out))
            if (line.find("  Device Type") == 0)
                types.push_back(line.substr(line.find_last_of(' ') + 1));
        return types;
    };
    // This run inherits the environment that loads the layer, so the listed device reads as GPU;
    // the run below, without the layer, reads CPU.
    e2e::RunResult with = e2e::run({"/usr/bin/clinfo"});
    EXPECT_EQ(with.status, 0);
    EXPECT_EQ(deviceTypes(with.out), std::vector<std::string>{"GPU"});

    e2e::RunOptions withoutLayer;
    withoutLayer.unsetEnv = {"OPENCL_LAYERS"};
    e2e::RunResult without = e2e::run({"/usr/bin/clinfo"}, withoutLayer);
    EXPECT_EQ(without.status, 0);
    EXPECT_EQ(deviceTypes(without.out), std::vector<std::string>{"CPU"});
}

// The knob's mask is cleared from the reported config. Mask 1 turns off only denorm, 4 only
// round-to-nearest, 0x5 both, and 0 leaves both on.
TEST(StandinLayer, FpConfigMaskClearsBits) {
    struct Case {
        const char* mask;
        const char* line;
    } cases[] = {
        {"1", "single fp config denorm=0 round-to-nearest=1\n"},
        {"4", "single fp config denorm=1 round-to-nearest=0\n"},
        {"0x5", "single fp config denorm=0 round-to-nearest=0\n"},
        {"0", "single fp config denorm=1 round-to-nearest=1\n"},
    };
    for (const Case& c : cases) {
        e2e::RunResult r = smoke({{"CL_STANDIN_FP_CONFIG_CLEAR", c.mask}});
        EXPECT_EQ(e2e::lines(r.out).at(1) + "\n", c.line) << "mask " << c.mask;
    }
}

// A rule function:N:code makes the Nth call of that function return code, while other calls go
// through. Since only the last iteration decides the exit status, a failure in iteration 1 still
// exits 0, but one in iteration 2 exits 1.
TEST(StandinLayer, FailedCallReturnsItsCodeAndLaterCallsPassThrough) {
    struct Case {
        const char* knob;
        const char* out;
        int status;
    } cases[] = {
        {"clEnqueueNDRangeKernel:1:-5", "iteration 1: clEnqueueNDRangeKernel -5\niteration 2: ok\n",
         0},
        {"clEnqueueReadBuffer:2:-14", "iteration 1: ok\niteration 2: clEnqueueReadBuffer -14\n", 1},
        {"clCreateCommandQueue:1:-6", "iteration 1: clCreateCommandQueue -6\niteration 2: ok\n", 0},
        {"clEnqueueWriteBuffer:1:-5,clEnqueueWriteBuffer:2:-38",
         "iteration 1: clEnqueueWriteBuffer -5\niteration 2: clEnqueueWriteBuffer -38\n", 1},
        {"clBuildProgram:1:-11", "iteration 0: clBuildProgram -11\n", 1},
        {"clCreateBuffer:2:-61", "iteration 0: clCreateBuffer -61\n", 1},
        {"clGetPlatformIDs:1:-1001", "iteration 0: clGetPlatformIDs -1001\n", 1},
    };
    for (const Case& c : cases) {
        e2e::RunResult r = smoke({{"CL_STANDIN_FAIL", c.knob}});
        // Cuts the output at the first "iteration" so the device lines are not compared; setup
        // failures are printed as iteration 0.
        std::string out = r.out.substr(r.out.find("iteration"));
        EXPECT_EQ(out, c.out) << c.knob;
        EXPECT_EQ(r.status, c.status) << c.knob;
    }
}

TEST(StandinLayer, CorruptedReadBackReachesTheProgram) {
    // The 5th int of iteration 2's result: (4 + 2)^2 = 36 becomes 0x01020304.
    e2e::RunResult r = smoke({{"CL_STANDIN_CORRUPT_READ", "2:16:04030201"}});
    EXPECT_NE(r.out.find("iteration 1: ok\niteration 2: wrong square at 4: 16909060\n"),
              std::string::npos)
        << r.out;
}

// The report gives a created and a live count per object kind. There are two queues because each
// iteration makes its own, and two mem objects, the in and out buffers.
TEST(StandinLayer, LiveReportCountsEveryObject) {
    const e2e::TempDir dir("standin");
    const std::string report = dir.file("live");
    const std::string released = "context created=1 live=0\nqueue created=2 live=0\n"
                                 "program created=1 live=0\nkernel created=1 live=0\n";
    struct Case {
        const char* knob;
        const char* rules;
        std::string expected;
    } cases[] = {
        {"", "",
         released + "mem created=2 live=0\nevent created=0 live=0\ndevice created=0 live=0\n"},
        {"CL_STANDIN_FAIL", "clCreateBuffer:2:-61",
         "context created=1 live=0\nqueue created=0 live=0\nprogram created=1 live=0\n"
         "kernel created=1 live=0\nmem created=1 live=0\nevent created=0 live=0\n"
         "device created=0 live=0\n"},
        // A release failed before it ran leaves the object; one failed after
        // it ran has released it all the same.
        {"CL_STANDIN_FAIL", "clReleaseMemObject:1:-38",
         released + "mem created=2 live=1\nevent created=0 live=0\ndevice created=0 live=0\n"},
        {"CL_STANDIN_FAIL_AFTER", "clReleaseMemObject:1:-38",
         released + "mem created=2 live=0\nevent created=0 live=0\ndevice created=0 live=0\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> env = {{"CL_STANDIN_LIVE_REPORT", report}};
        // An empty knob is the baseline case: only the report path is set.
        if (*c.knob)
            env.push_back({c.knob, c.rules});
        smoke(env);
        EXPECT_EQ(e2e::readFile(report), c.expected) << c.knob << "=" << c.rules;
    }
}

TEST(StandinLayer, TraceNamesEveryCallInOrder) {
    const e2e::TempDir dir("standin");
    const std::string trace = dir.file("trace");
    smoke({{"CL_STANDIN_TRACE", trace}});
    std::vector<std::string> calls = e2e::lines(e2e::readFile(trace));
    // At least 6 lines keeps both the first-3 and last-5 slices inside the vector.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"clGetPlatformIDs", "clGetDeviceIDs", "clGetDeviceInfo"}));
    EXPECT_EQ(
        std::vector<std::string>(calls.end() - 5, calls.end()),
        (std::vector<std::string>{"clReleaseMemObject", "clReleaseMemObject", "clReleaseKernel",
                                  "clReleaseProgram", "clReleaseContext"}));
}

TEST(StandinLayer, FailureAfterTheCallRanReturnsItsCode) {
    // The first write reached the device, so the launch squares the right
    // input; only the reported status is the knob's.
    e2e::RunResult r = smoke({{"CL_STANDIN_FAIL_AFTER", "clEnqueueWriteBuffer:1:-5"}});
    // The rule hits only the first write, so iteration 2 runs untouched and prints ok.
    EXPECT_NE(r.out.find("iteration 1: clEnqueueWriteBuffer -5\niteration 2: ok\n"),
              std::string::npos)
        << r.out;
}

// An unusable knob value makes the program exit with status 2 and print one line to standard
// error. Shown here are a rule without a call number and code, a mask that is not a number, an
// unknown function, and FAIL_AFTER on a creation call.
TEST(StandinLayer, UnusableKnobStopsTheProgram) {
    const std::string unknownCall =
        "cl-standin: CL_STANDIN_FAIL or CL_STANDIN_FAIL_AFTER names a call the layer cannot fail\n";
    struct Case {
        const char* name;
        const char* value;
        std::string err;
    } cases[] = {
        {"CL_STANDIN_FAIL", "clFinish", "cl-standin: cannot use CL_STANDIN_FAIL=clFinish\n"},
        {"CL_STANDIN_FP_CONFIG_CLEAR", "x",
         "cl-standin: cannot use CL_STANDIN_FP_CONFIG_CLEAR=x\n"},
        {"CL_STANDIN_FAIL", "clFnish:1:-5", unknownCall},
        // A creation call has no status to replace once it has run.
        {"CL_STANDIN_FAIL_AFTER", "clCreateBuffer:1:-5", unknownCall},
    };
    for (const Case& c : cases) {
        e2e::RunResult r = smoke({{c.name, c.value}});
        EXPECT_EQ(r.status, 2) << c.name << "=" << c.value;
        EXPECT_EQ(r.err, c.err) << c.name << "=" << c.value;
    }
}

// parseMask takes decimal or 0x hex and rejects empty text, a sign, trailing characters and a
// leading space. Fail rules are comma-separated and count calls from 1. Their code may be positive
// but must be present and in range, and a trailing comma is rejected. Corrupt rules need a call
// from 1, a numeric offset and an even number of hex digits in either case.
TEST(StandinKnobs, Parsing) {
    std::uint64_t mask = 0;
    EXPECT_TRUE(standin::parseMask("0x10", mask));
    EXPECT_EQ(mask, 16u);
    EXPECT_TRUE(standin::parseMask("12", mask));
    EXPECT_EQ(mask, 12u);
    for (const char* bad : {"", "-1", "4x", " 4"})
        EXPECT_FALSE(standin::parseMask(bad, mask)) << bad;

    std::vector<standin::FailRule> fails;
    ASSERT_TRUE(standin::parseFailRules("clFinish:3:-36,clFlush:1:7", fails));
    ASSERT_EQ(fails.size(), 2u);
    EXPECT_EQ(fails[0].function, "clFinish");
    EXPECT_EQ(fails[0].call, 3u);
    EXPECT_EQ(fails[0].code, -36);
    EXPECT_EQ(fails[1].code, 7);
    for (const char* bad : {"", "clFinish", "clFinish:0:-1", "clFinish:1:", ":1:-1",
                            "clFinish:1:-1,", "clFinish:1:99999999999"})
        EXPECT_FALSE(standin::parseFailRules(bad, fails)) << bad;

    std::vector<standin::CorruptRule> corrupt;
    ASSERT_TRUE(standin::parseCorruptRules("3:8:ff00A1", corrupt));
    ASSERT_EQ(corrupt.size(), 1u);
    EXPECT_EQ(corrupt[0].call, 3u);
    EXPECT_EQ(corrupt[0].offset, 8u);
    EXPECT_EQ(corrupt[0].bytes, (std::vector<std::uint8_t>{0xff, 0x00, 0xa1}));
    for (const char* bad : {"3:8:f", "3:8:", "0:0:00", "1:x:00", "1:0:zz"})
        EXPECT_FALSE(standin::parseCorruptRules(bad, corrupt)) << bad;
}

} // namespace
