// lanecheck's test logic end to end on PoCL through the GPU stand-in, on
// chosen tests: kernels that build anyway (a lane count that is legal), their
// copies and failed calls on that path, and failed programs and releases.
#include "kernel_source.h"
#include "lanecheck_output.h"

#include <gtest/gtest.h>

namespace {

using namespace lanecheck_e2e;

const char* const typeNames[] = {"int", "uint", "short", "ushort", "char", "uchar", "float"};
const std::string sizeLine = "FATAL ERROR , sizeof(size_t) is not equal to sizeof(int)";
const std::string copied = sizeLine + "Values copied sucessfully.\n";
const std::string notCopied = "Values cannot copied as expected.\n";

struct Chosen {
    int type, base, lanes;
};

std::string Title(const Chosen& c) {
    return std::string("Base Vector:") + typeNames[c.type] + (c.base == 0 ? "8" : "16") +
           ", Illegal Vector Size:" + std::to_string(c.lanes) + "\n";
}

// What lanecheck prints for a kernel that built, up to its copy verdict.
std::string Compiled(const Chosen& c, int variant) {
    char source[kernelSourceCapacity];
    cl_uint length = 0;
    cl_uint map[16];
    GenerateKernelSource(source, &length, typeNames[c.type], c.base == 0 ? 8 : 16, c.lanes, variant,
                         map);
    std::string text = std::string("The code below compiled:\n\n") + source;
    if (c.type == 2 && c.base == 0)
        text += "\n"; // the 8-lane short generator prints an empty line
    return text;
}

e2e::RunResult RunChosen(const std::vector<Chosen>& tests,
                         std::vector<std::pair<std::string, std::string>> env,
                         const std::string& livePath) {
    std::vector<std::string> argv = {CHOSEN_PATH};
    for (const Chosen& c : tests)
        for (int value : {c.type, c.base, c.lanes})
            argv.push_back(std::to_string(value));
    return RunWithLiveReport(argv, std::move(env), livePath);
}

TEST(ChosenTests, KernelsThatBuildAreRunAndTheirCopiesChecked) {
    struct Case {
        Chosen test;
        bool secondBuilds; // else its build log follows and the test passes
    } cases[] = {
        {{0, 0, 4}, true},  {{2, 0, 4}, true}, {{4, 0, 1}, false}, {{6, 1, 8}, true},
        {{1, 1, 4}, false}, {{3, 1, 8}, true}, {{5, 0, 2}, false}, {{0, 1, 5}, false},
    };
    std::vector<Chosen> tests;
    std::vector<std::string> pieces;
    int passed = 0;
    for (const Case& c : cases) {
        tests.push_back(c.test);
        pieces.push_back(Title(c.test));
        // The last case is a real test: neither kernel builds.
        pieces.push_back(c.test.lanes == 5 ? buildLog : Compiled(c.test, 1) + copied);
        pieces.push_back(c.secondBuilds ? Compiled(c.test, 2) + copied : buildLog);
        pieces.push_back(c.secondBuilds ? "FAILED\n" : "PASSED\n");
        passed += c.secondBuilds ? 0 : 1;
    }
    pieces.push_back(Totals(passed, 8 - passed, 8));

    const LiveReportFile live;
    e2e::RunResult r = RunChosen(tests, {}, live.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(MatchesPieces(r.out, pieces));
    EXPECT_TRUE(AllReleased(live.path));
    auto report = LiveReport(live.path);
    EXPECT_EQ(report["program"].first, 16);
    EXPECT_EQ(report["kernel"].first, 11);
    EXPECT_EQ(report["mem"].first, 22);
}

// A failed call after the build, or a wrong copy, gives the variant the
// not-copied verdict, after the comparison's line as ever; what was created
// is released all the same.
TEST(ChosenTests, FailedCallsOrAWrongCopyMeanNotCopied) {
    struct Case {
        const char* knob;
        const char* value;
    } cases[] = {
        {"CL_STANDIN_FAIL", "clCreateBuffer:1:-61"},
        {"CL_STANDIN_FAIL", "clCreateBuffer:2:-61"},
        {"CL_STANDIN_FAIL", "clCreateKernel:1:-46"},
        {"CL_STANDIN_FAIL", "clSetKernelArg:1:-49"},
        {"CL_STANDIN_FAIL", "clSetKernelArg:2:-50"},
        {"CL_STANDIN_FAIL", "clEnqueueNDRangeKernel:1:-5"},
        {"CL_STANDIN_FAIL", "clEnqueueReadBuffer:1:-5"},
        {"CL_STANDIN_CORRUPT_READ", "1:31:ff"},
    };
    const Chosen test = {0, 0, 4};
    for (const Case& c : cases) {
        const LiveReportFile live;
        e2e::RunResult r = RunChosen({test}, {{c.knob, c.value}}, live.path);
        EXPECT_EQ(r.status, 1) << c.value;
        EXPECT_TRUE(MatchesPieces(r.out, {Title(test), Compiled(test, 1), sizeLine + notCopied,
                                          Compiled(test, 2), copied, "FAILED\n", Totals(0, 1, 1)}))
            << c.value;
        EXPECT_TRUE(AllReleased(live.path)) << c.value;
    }
}

TEST(ChosenTests, AProgramThatCannotBeCreatedFailsThatTestOnly) {
    const LiveReportFile live;
    e2e::RunResult r = RunChosen(
        {{0, 0, 5}, {0, 0, 6}}, {{"CL_STANDIN_FAIL", "clCreateProgramWithSource:1:-6"}}, live.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        MatchesPieces(r.out, {Title({0, 0, 5}), "Program cannot be created!\nFAILED\n",
                              Title({0, 0, 6}), buildLog, buildLog, "PASSED\n", Totals(1, 1, 2)}));
    EXPECT_TRUE(AllReleased(live.path));
    EXPECT_EQ(LiveReport(live.path)["program"].first, 2);
}

// Another build error fails the test silently; a failed release is printed
// but the exit status stays 1 after a good set-up.
TEST(ChosenTests, OtherBuildErrorsAndFailedReleases) {
    const LiveReportFile live;
    e2e::RunResult r = RunChosen(
        {{0, 0, 5}}, {{"CL_STANDIN_FAIL", "clBuildProgram:2:-33,clReleaseCommandQueue:1:-36"}},
        live.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(MatchesPieces(r.out, {Title({0, 0, 5}), buildLog, "FAILED\n", Totals(0, 1, 1),
                                      "Error releasing command queue\n"}));
}

} // namespace
