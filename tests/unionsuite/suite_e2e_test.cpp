// unionsuite end to end on PoCL through the GPU stand-in: one run per
// configuration, everything checked in that run's output.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

const char* const families[] = {"add", "copy", "floor", "multiply"};
const char* const shapes[] = {"arrays",  "scalar",  "vector16", "vector2",
                              "vector3", "vector4", "vector8"};

// The names of the tests the driver runs, in its order.
std::vector<std::string> testNames() {
    std::vector<std::string> names;
    for (const char* family : families)
        for (const char* shape : shapes)
            for (int variant = 1; variant <= 6; ++variant)
                names.push_back(std::string(family) + "_union_" + shape + "_" +
                                std::to_string(variant));
    return names;
}

// The multiply tests of the arrays shape end their banner in two full stops.
std::string banner(const std::string& name) {
    return "Running test " + name + (name.rfind("multiply_union_arrays_", 0) == 0 ? ".." : "...");
}

std::vector<std::string> runLines(int from, int to, const char* word) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i)
        lines.push_back("RUN " + std::to_string(i) + ": " + word);
    return lines;
}

std::vector<std::string> totals(int passed) {
    return {"TOTAL : 210", "PASSED: " + std::to_string(passed),
            "FAILED: " + std::to_string(210 - passed)};
}

// Standard output split at the banners: each test's lines after its banner.
struct Output {
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> tests;
    std::vector<std::string> totals;
};

Output parse(const std::string& out) {
    Output parsed;
    std::vector<std::string>* current = &parsed.totals;
    for (const std::string& line : e2e::lines(out)) {
        const std::string prefix = "Running test ";
        if (line.rfind(prefix, 0) == 0) {
            std::string name = line.substr(prefix.size());
            name.erase(name.find_last_not_of('.') + 1);
            EXPECT_EQ(line, banner(name));
            parsed.order.push_back(name);
            current = &parsed.tests[name];
        } else if (line.rfind("TOTAL", 0) == 0) {
            current = &parsed.totals;
            current->push_back(line);
        } else {
            current->push_back(line);
        }
    }
    return parsed;
}

// Checks one mismatch line of a test expected to fail.
using LineCheck = std::function<void(const std::string& name, const std::string& line)>;

// A copy or floor test under round toward zero: two whole numbers in the
// stream's default format, after two blanks in the floor tests of the arrays
// and scalar shapes.
void copyRoundingLine(const std::string& name, const std::string& line) {
    static const std::regex form(R"(c:\d(\.\d+)?(e\+\d\d)? ocl:\d(\.\d+)?(e\+\d\d)?)");
    const bool blanks =
        name.rfind("floor_union_arrays", 0) == 0 || name.rfind("floor_union_scalar", 0) == 0;
    const std::string prefix = blanks ? "  " : "";
    ASSERT_EQ(line.rfind(prefix + "c:", 0), 0u) << name << ": " << line;
    EXPECT_TRUE(std::regex_match(line.substr(prefix.size()), form)) << name << ": " << line;
}

// A multiply test under round toward zero: two large products a few units
// apart, so equal or nearly so in six digits.
void multiplyRoundingLine(const std::string& name, const std::string& line) {
    static const std::regex form(R"(  c:(\d(\.\d+)?e\+\d\d) ocl:(\d(\.\d+)?e\+\d\d))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, form)) << name << ": " << line;
    const double e = std::stod(m[1]), o = std::stod(m[3]);
    EXPECT_LT(std::fabs(e - o), 1e-5 * e) << name << ": " << line;
}

// A multiply test whose reference flushed a denormal y: an expected zero
// against the device's non-zero product of x (at most 65535 in magnitude)
// and that y.
void flushedProductLine(const std::string& name, const std::string& line) {
    static const std::regex form(R"(  c:-?0 ocl:(-?\d(\.\d+)?e-\d\d))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, form)) << name << ": " << line;
    const double o = std::fabs(std::stod(m[1]));
    EXPECT_GT(o, 0.0) << name << ": " << line;
    EXPECT_LT(o, 65535.0 * FLT_MIN) << name << ": " << line;
}

// The lines of a test that failed: each failed iteration its mismatch line,
// then its RUN line; from the first failure on every RUN line says FAILED!.
void expectFailedRuns(const std::string& name, const std::vector<std::string>& lines,
                      const LineCheck& check) {
    int iteration = 0;
    bool failedSoFar = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("RUN ", 0) != 0) {
            check(name, lines[i]);
            failedSoFar = true;
            ASSERT_LT(i + 1, lines.size()) << name;
            EXPECT_EQ(lines[i + 1].rfind("RUN ", 0), 0u) << name;
            continue;
        }
        ++iteration;
        EXPECT_EQ(lines[i], runLines(iteration, iteration, failedSoFar ? "FAILED!" : "PASSED")[0])
            << name;
    }
    EXPECT_EQ(iteration, 10) << name;
    EXPECT_TRUE(failedSoFar) << name;
}

// Exactly the tests named in `failing` fail, each with its lines' form; every
// other test passes all ten iterations; the totals count them.
void expectVerdicts(const Output& out, const std::map<std::string, LineCheck>& failing) {
    for (const std::string& name : testNames()) {
        const std::vector<std::string>& lines = out.tests.at(name);
        const auto f = failing.find(name);
        if (f == failing.end())
            EXPECT_EQ(lines, runLines(1, 10, "PASSED")) << name;
        else
            expectFailedRuns(name, lines, f->second);
    }
    EXPECT_EQ(out.totals, totals(static_cast<int>(testNames().size() - failing.size()) + 42));
}

e2e::RunResult runSuite(std::vector<std::pair<std::string, std::string>> env,
                        std::vector<std::string> unset = {}) {
    e2e::RunOptions options;
    options.setEnv = std::move(env);
    options.unsetEnv = std::move(unset);
    return e2e::run({UNIONSUITE_PATH}, options);
}

// A full run with `mask` cleared from the device's single-precision
// capabilities: status 0, nothing on standard error, every test in order.
Output runWithFpConfigCleared(const char* mask) {
    const e2e::RunResult r = runSuite({{"CL_STANDIN_FP_CONFIG_CLEAR", mask}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    Output out = parse(r.out);
    EXPECT_EQ(out.order, testNames());
    return out;
}

// Every OpenCL object the run created was released.
void expectNothingLive(const std::string& report) {
    const std::vector<std::string> lines = e2e::lines(e2e::readFile(report));
    EXPECT_EQ(lines.size(), 7u) << "live report " << report;
    for (const std::string& line : lines)
        EXPECT_NE(line.find(" live=0"), std::string::npos) << line;
}

// Each test ends by releasing, in this order, its buffers C, B (two-input
// families) and A, its kernel, its own references to the context and the
// program, then the runner's program, device and context. Every test starts
// with a platform list; the first list is the driver's probe.
void expectReleaseOrder(const std::string& trace) {
    std::vector<std::vector<std::string>> tests;
    std::string previous;
    for (const std::string& call : e2e::lines(e2e::readFile(trace))) {
        // The platform list asks for the count, then the ids.
        if (call == "clGetPlatformIDs" && previous != call)
            tests.emplace_back();
        previous = call;
        if (!tests.empty() && call.rfind("clRelease", 0) == 0 && call != "clReleaseCommandQueue")
            tests.back().push_back(call);
    }
    const std::vector<std::string> names = testNames();
    ASSERT_EQ(tests.size(), names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool twoInputs = names[i].rfind("add", 0) == 0 || names[i].rfind("multiply", 0) == 0;
        std::vector<std::string> expected(twoInputs ? 3 : 2, "clReleaseMemObject");
        for (const char* call : {"clReleaseKernel", "clReleaseContext", "clReleaseProgram",
                                 "clReleaseProgram", "clReleaseDevice", "clReleaseContext"})
            expected.push_back(call);
        EXPECT_EQ(tests[i + 1], expected) << names[i];
    }
}

class Suite : public testing::Test {
  protected:
    const e2e::TempDir dir{"unionsuite-e2e"};
};

// Runs first: it also fills the kernel cache for the runs after it.
TEST_F(Suite, EveryTestPassesOnTheDevice) {
    const std::string report = dir.file("live.txt"), trace = dir.file("trace.txt");
    const e2e::RunResult r =
        runSuite({{"CL_STANDIN_LIVE_REPORT", report}, {"CL_STANDIN_TRACE", trace}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string expected;
    for (const std::string& name : testNames()) {
        expected += banner(name) + "\n";
        for (const std::string& line : runLines(1, 10, "PASSED"))
            expected += line + "\n";
    }
    for (const std::string& line : totals(static_cast<int>(testNames().size()) + 42))
        expected += line + "\n";
    EXPECT_EQ(r.out, expected);
    expectNothingLive(report);
    expectReleaseOrder(trace);
}

// A device without round to nearest: the host rounds toward zero for the
// whole run, the device still to nearest.
TEST_F(Suite, HostRoundsTowardZeroWhenTheDeviceCannotRoundToNearest) {
    const Output out = runWithFpConfigCleared("4");
    std::map<std::string, LineCheck> failing;
    // The int and uint copy and floor tests convert float bit patterns read
    // as integers (0 or above 2^30), which a float cannot hold exactly: the
    // host truncates where the device rounds up, so a lane that needs
    // rounding differs in its last bit (the floor of the whole number the
    // device made is that number, and the host takes no floor). The exact
    // test (arrays, scalar) fails at such a lane; the any-lane test fails
    // when every lane of an element differs, which happens within ten
    // iterations for 2, 3 and 4 lanes but not for 8 or 16. The 8- and 16-bit
    // variants convert small integers exactly, and the addition tests stay
    // within their 2-unit bound.
    for (const char* family : {"copy", "floor"})
        for (const char* shape : {"arrays", "scalar", "vector2", "vector3", "vector4"})
            for (const char* variant : {"1", "2"})
                failing[std::string(family) + "_union_" + shape + "_" + variant] = copyRoundingLine;
    // The int and uint multiply tests convert the same patterns, then
    // multiply: the host truncates both the conversion and the product where
    // the device rounds both to nearest, and the two errors together pass the
    // 2-unit bound for some lanes. Which tests meet such a lane within ten
    // iterations depends on the draws they get, so on every test that runs
    // before them; in this sequence vector3_1 does not. The 8- and 16-bit
    // variants convert their integers exactly, so host and device are one
    // rounding of the product apart, within a unit.
    for (const char* name :
         {"arrays_1", "arrays_2", "scalar_1", "scalar_2", "vector16_1", "vector16_2", "vector2_1",
          "vector2_2", "vector3_2", "vector4_1", "vector4_2", "vector8_1", "vector8_2"})
        failing[std::string("multiply_union_") + name] = multiplyRoundingLine;
    expectVerdicts(out, failing);
}

// A device that says it flushes denormals: the references flush every
// denormal y to +0, but PoCL keeps denormals and multiplies them, and that
// is what the failing lanes show: an expected zero (signed as x) against the
// real product of x and the denormal. Only the 8- and 16-bit variants hold
// float lanes of InputB assembled from integer draws, which can be denormal,
// and the scalar shape never flushes. Which of those tests draw such a y
// with a non-zero x depends on the sequence; in this one arrays_3, arrays_5,
// vector16_5, vector2_3, vector2_5, vector2_6, vector3_4 to vector3_6,
// vector4_4 and vector4_5 do not. The addition tests fail only on x = 0
// with such a y, which they do not draw here.
TEST_F(Suite, ReferencesFlushDenormalsWhenTheDeviceSaysItHasNone) {
    const Output out = runWithFpConfigCleared("1");
    std::map<std::string, LineCheck> failing;
    for (const char* name : {"arrays_4", "arrays_6", "vector16_3", "vector16_4", "vector16_6",
                             "vector2_4", "vector3_3", "vector4_3", "vector4_6", "vector8_3",
                             "vector8_4", "vector8_5", "vector8_6"})
        failing[std::string("multiply_union_") + name] = flushedProductLine;
    expectVerdicts(out, failing);
}

TEST_F(Suite, OpenClErrorsEndOnlyTheirTestAndReleaseEverything) {
    const std::string report = dir.file("live.txt");
    // Counted over the run: test 1's build; test 3's 5th launch (launches 11
    // to 14 were its first four); test 4's 3rd read back (reads 15 to 24)
    // turns element 0's lane 0 into -1; test 5's kernel; test 6's own
    // reference to the program; test 7's first queue (queues 1 to 25 went to
    // tests 2 to 4); test 8's result buffer (buffers 1 to 12 to tests 2 to 7);
    // test 9's build, which runs for real and then reports a failure.
    const e2e::RunResult r = runSuite({
        {"CL_STANDIN_LIVE_REPORT", report},
        {"CL_STANDIN_FAIL", "clBuildProgram:1:-11,clEnqueueNDRangeKernel:15:-5,"
                            "clCreateKernel:4:-46,clRetainProgram:5:-44,"
                            "clCreateCommandQueue:26:-6,clCreateBuffer:15:-61"},
        {"CL_STANDIN_FAIL_AFTER", "clBuildProgram:9:-11"},
        {"CL_STANDIN_CORRUPT_READ", "17:0:000080bf"},
    });
    EXPECT_EQ(r.status, 0);
    const Output out = parse(r.out);
    std::vector<std::string> names = testNames();
    ASSERT_GE(names.size(), 10u);

    // The failed builds: no banner; the next test runs.
    std::vector<std::string> order(names.begin() + 1, names.end());
    order.erase(order.begin() + 7);
    EXPECT_EQ(out.order, order);
    EXPECT_EQ(out.tests.at(names[1]), runLines(1, 10, "PASSED"));
    EXPECT_EQ(out.tests.at(names[2]), runLines(1, 4, "PASSED"));

    const std::vector<std::string>& mismatch = out.tests.at(names[3]);
    ASSERT_EQ(mismatch.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(mismatch.begin(), mismatch.begin() + 2),
              runLines(1, 2, "PASSED"));
    EXPECT_EQ(mismatch[2].rfind("  c:", 0), 0u) << mismatch[2];
    EXPECT_EQ(mismatch[2].substr(mismatch[2].size() - 7), " ocl:-1") << mismatch[2];
    EXPECT_EQ(std::vector<std::string>(mismatch.begin() + 3, mismatch.end()),
              runLines(3, 10, "FAILED!"));

    for (int i = 4; i <= 7; ++i)
        EXPECT_TRUE(out.tests.at(names[i]).empty()) << names[i];
    for (std::size_t i = 9; i < names.size(); ++i)
        EXPECT_EQ(out.tests.at(names[i]), runLines(1, 10, "PASSED")) << names[i];
    EXPECT_EQ(out.totals, totals(static_cast<int>(names.size()) - 8 + 42));

    // Test 1's build never ran, so PoCL has no log for it and the log
    // query's error is reported. Test 9's log (PoCL's text, not checked) is
    // followed by an empty line, then the build's error.
    const std::size_t buildError = r.err.find("ERROR: clBuildProgram(-11)\n");
    ASSERT_NE(buildError, std::string::npos) << r.err;
    const std::vector<std::string> err = e2e::lines(r.err.substr(0, buildError));
    ASSERT_GE(err.size(), 6u) << r.err;
    EXPECT_EQ(err[0].rfind("ERROR: clGetProgramBuildInfo(", 0), 0u) << err[0];
    EXPECT_EQ(
        std::vector<std::string>(err.begin() + 1, err.begin() + 6),
        (std::vector<std::string>{"ERROR: clEnqueueNDRangeKernel(-5)", "ERROR: clCreateKernel(-46)",
                                  "ERROR: Retain Object(-44)", "ERROR: clCreateCommandQueue(-6)",
                                  "ERROR: clCreateBuffer(-61)"}));
    const std::string log =
        r.err.substr(0, buildError).substr(r.err.find("clCreateBuffer(-61)\n") + 20);
    EXPECT_GE(log.size(), 2u);
    EXPECT_EQ(log.substr(log.size() - 2), "\n\n") << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(r.err.substr(buildError), "ERROR: clBuildProgram(-11)\n");
    expectNothingLive(report);
}

TEST_F(Suite, WithoutAPlatformOrAGpuNothingIsPrinted) {
    const e2e::RunResult noGpu = runSuite({}, {"OPENCL_LAYERS"});
    EXPECT_EQ(noGpu.status, 0);
    EXPECT_EQ(noGpu.out + noGpu.err, "");
    const e2e::RunResult noPlatform = runSuite({{"CL_STANDIN_FAIL", "clGetPlatformIDs:1:-1001"}});
    EXPECT_EQ(noPlatform.status, 0);
    EXPECT_EQ(noPlatform.out + noPlatform.err, "");
}

} // namespace
