// The parts of the runner protocol that need no device: verdict lines, the
// error report and the global size.
#include "test_case.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// A test whose iterations fail where the script says.
class Scripted : public unionsuite::TestCase {
  public:
    // The base gets a default-constructed program and context and a null third argument, so only
    // the iteration bookkeeping is exercised; script[i] is the result of the (i+1)-th call to run.
    explicit Scripted(std::vector<bool> script)
        : TestCase(cl::Program(), cl::Context(), nullptr), script(std::move(script)) {}
    void setup() override { calls += "setup "; }
    // at() throws std::out_of_range once runs reaches the script's size, so an extra iteration
    // makes the test fail instead of reading past the end.
    bool run() override { return script.at(runs++); }
    void cleanup() override { calls += "cleanup"; }

    std::vector<bool> script;
    std::size_t runs = 0;
    // Records "setup " and "cleanup" as they happen, so one string shows that each ran once and in
    // which order.
    std::string calls;
};

// Builds the expected standard output, one numbered line per word from 1: {"PASSED", "FAILED!"}
// gives "RUN 1: PASSED\nRUN 2: FAILED!\n".
std::string runLines(const std::vector<const char*>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += "RUN " + std::to_string(i + 1) + ": " + words[i] + "\n";
    return text;
}

// Index 2 is false, so the third iteration fails; the nine-iteration test uses only the first nine
// entries.
const std::vector<bool> failsInIteration3 = {true, true, false, true, true,
                                             true, true, true,  true, true};

TEST(Iterations, VerdictSoFarStaysFailedAfterTheFirstFailure) {
    Scripted test(failsInIteration3);
    testing::internal::CaptureStdout();
    const int pass =
        unionsuite::iterate(test, {"t", "...", 10, unionsuite::RunWord::verdictSoFar, ""});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              runLines({"PASSED", "PASSED", "FAILED!", "FAILED!", "FAILED!", "FAILED!", "FAILED!",
                        "FAILED!", "FAILED!", "FAILED!"}));
    // Iterations 4 to 10 passed, yet the verdict word stays FAILED! and the result is 0; all ten
    // still run (runs is 10).
    EXPECT_EQ(pass, 0);
    EXPECT_EQ(test.runs, 10u);
    EXPECT_EQ(test.calls, "setup cleanup");
}

TEST(Iterations, IterationWordShowsEachIterationsOwnResult) {
    Scripted test(failsInIteration3);
    testing::internal::CaptureStdout();
    // The same single failure still makes the result 0, although only RUN 3 says FAILED!.
    const int pass = unionsuite::iterate(test, {"t", "...", 9, unionsuite::RunWord::iteration, ""});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              runLines({"PASSED", "PASSED", "FAILED!", "PASSED", "PASSED", "PASSED", "PASSED",
                        "PASSED", "PASSED"}));
    EXPECT_EQ(pass, 0);
}

TEST(Iterations, AllPassedGivesOne) {
    Scripted test(std::vector<bool>(10, true));
    testing::internal::CaptureStdout();
    EXPECT_EQ(unionsuite::iterate(test, {"t", "...", 10, unionsuite::RunWord::verdictSoFar, ""}),
              1);
    // The captured output must be taken back to end the capture; its text is not checked here.
    testing::internal::GetCapturedStdout();
}

TEST(ErrorReport, NamesTheCallOrEmpty) {
    std::ostringstream out;
    // The first error names its call; the second has none and is written as "empty".
    unionsuite::reportError(out, cl::Error(-11, "clBuildProgram"));
    unionsuite::reportError(out, cl::Error(-5));
    EXPECT_EQ(out.str(), "ERROR: clBuildProgram(-11)\nERROR: empty(-5)\n");
}

TEST(GlobalSize, RoundsUpToTheLocalSize) {
    // Rounds up to the next multiple of 256: 1 and 10 give 256, 256 stays 256, 257 gives 512.
    EXPECT_EQ(unionsuite::roundedGlobalSize(10, 256), 256u);
    EXPECT_EQ(unionsuite::roundedGlobalSize(1, 256), 256u);
    EXPECT_EQ(unionsuite::roundedGlobalSize(256, 256), 256u);
    EXPECT_EQ(unionsuite::roundedGlobalSize(257, 256), 512u);
}

} // namespace
