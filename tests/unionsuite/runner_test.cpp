// The runner protocol on the device: build failures with the real build
// log, a missing source, the banner and errors raised by a test.
#include "run_program.h"
#include "test_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using unionsuite::RunWord;
using unionsuite::TestInfo;

// Reset by run before each call, so every test sees only whether its own body ran.
bool bodyCalled;

int passingBody(const cl::Program&, const cl::Context&, std::vector<cl::Device>* devices,
                const TestInfo&) {
    bodyCalled = true;
    // Gives 1 only for a non-empty device list, so a pass also shows that runTest handed the
    // devices over.
    return devices && !devices->empty() ? 1 : 0;
}

int failingBody(const cl::Program&, const cl::Context&, std::vector<cl::Device>*, const TestInfo&) {
    bodyCalled = true;
    // Throws as a failed OpenCL call inside a test would; runTest must catch it, write the report
    // and return 0.
    throw cl::Error(-5, "clEnqueueReadBuffer");
}

struct Captured {
    int result;
    std::string out, err;
};

// Captures both streams around runTest; standard error goes through e2e::withoutCompilerLines
// before the comparisons.
Captured run(const char* source, unionsuite::TestBody body) {
    bodyCalled = false;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Name probe_case, banner ending "...", ten iterations, and the kernel text, which may be
    // null.
    const int result =
        unionsuite::runTest({"probe_case", "...", 10, RunWord::verdictSoFar, source}, body);
    const std::string out = testing::internal::GetCapturedStdout();
    return {result, out, e2e::withoutCompilerLines(testing::internal::GetCapturedStderr())};
}

const char* const goodSource = "__kernel void k(__global int* a) { a[0] = 1; }\n";

TEST(Runner, BuildsThenWritesTheBannerAndRunsTheTest) {
    const Captured c = run(goodSource, passingBody);
    EXPECT_EQ(c.result, 1);
    EXPECT_TRUE(bodyCalled);
    EXPECT_EQ(c.out, "Running test probe_case...\n");
    EXPECT_EQ(c.err, "");
}

TEST(Runner, FailedBuildWritesTheBuildLogAndAnEmptyLineThenTheError) {
    // The missing ';' after a[0] = 1 makes clBuildProgram fail with -11, so the banner and the
    // body are skipped.
    const Captured c = run("__kernel void k(__global int* a) { a[0] = 1 }\n", passingBody);
    EXPECT_EQ(c.result, 0);
    EXPECT_FALSE(bodyCalled);
    EXPECT_EQ(c.out, "");
    // The log's own final newline, then the empty line, then the report.
    const std::string tail = "\n\nERROR: clBuildProgram(-11)\n";
    ASSERT_GT(c.err.size(), tail.size());
    EXPECT_EQ(c.err.substr(c.err.size() - tail.size()), tail);
    // The real compiler message is matched by substring only, since its wording comes from the
    // compiler.
    EXPECT_NE(c.err.find("expected ';'"), std::string::npos) << c.err;
}

TEST(Runner, MissingSourceIsReported) {
    const Captured c = run(nullptr, passingBody);
    EXPECT_EQ(c.result, 0);
    EXPECT_FALSE(bodyCalled);
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(c.err, "OpenCL program not found.\n");
}

TEST(Runner, ErrorRaisedByTheTestEndsItWithTheReport) {
    const Captured c = run(goodSource, failingBody);
    EXPECT_EQ(c.result, 0);
    // The banner comes before the body runs, so it is printed even though the body throws.
    EXPECT_EQ(c.out, "Running test probe_case...\n");
    EXPECT_EQ(c.err, "ERROR: clEnqueueReadBuffer(-5)\n");
}

} // namespace
