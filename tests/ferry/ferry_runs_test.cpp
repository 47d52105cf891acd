// Ferry on PoCL through the GPU stand-in: whole runs, single testcases,
// made-up results and builds that fail.
#include "ferry_run.h"

#include <gtest/gtest.h>

namespace {

using namespace ferry_e2e;

// Without -v or a testcase, only the summary is printed. Unreleased returns "" when every line of
// the object report shows live=0.
TEST(FerryRuns, QuietRunPrintsOnlyTheSummaryAndReleasesEverything) {
    const e2e::TempDir dir("ferry");
    const std::string report = dir.file("live");
    e2e::RunResult r = RunFerry({}, {{"CL_STANDIN_LIVE_REPORT", report}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Ferry: total = 26, failure = 0\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Unreleased(report), "");
}

TEST(FerryRuns, VerboseRunShowsProgressAndPassLines) {
    std::string expected = verboseHeader;
    // PassingTestcase leaves out the pass line for testcases 22 and 23, so the 26 testcases give
    // 24 pass lines.
    for (int n = 0; n < 26; ++n)
        expected += PassingTestcase(n);
    expected += "Ferry: total = 26, failure = 0\n";
    e2e::RunResult r = RunFerry({"-v"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
}

TEST(FerryRuns, ANumberRunsThatTestcaseAloneVerbosely) {
    const struct {
        std::vector<std::string> args;
        int testcase;
    } cases[] = {
        {{"7"}, 7}, {{"-v", "25"}, 25}, {{"3", "7"}, 7}, {{"abc"}, 0}, {{"22"}, 22},
    };
    for (const auto& c : cases) {
        e2e::RunResult r = RunFerry(c.args);
        EXPECT_EQ(r.status, 0) << c.args.back();
        EXPECT_EQ(r.out, verboseHeader + PassingTestcase(c.testcase)) << c.args.back();
        EXPECT_EQ(r.err, "") << c.args.back();
    }
}

// Bytes overwritten after the reads of testcases 1, 10, 17, 18, 20, 21, 22
// and 25; those of 18, 21 and 22 lie outside what they check.
TEST(FerryRuns, MadeUpResultsAreReportedAndCounted) {
    // In a run of all, read n comes from testcase n-1, so reads 2, 11, 18, 19, 21, 22, 23 and 26
    // hit testcases 1, 10, 17, 18, 20, 21, 22 and 25.
    const std::string corrupt = "2:0:ffffffff,11:36:00000000,18:8:00000000,19:48:00000000,"
                                "21:4:ff,22:5:aaaaaa,23:0:01020304,26:43:5a";
    e2e::RunResult r = RunFerry({}, {{"CL_STANDIN_CORRUPT_READ", corrupt}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Five testcases fail (1, 10, 17, 20 and 25), and the status is still 0.
    EXPECT_EQ(r.out, "Testcase 1 fails.\nsrc=00000002\ndst=ffffffff\noffset=00000001\n"
                     "test 10 fails.\noffset=5\nfsrc[9]=3.000000\nfdst[9]=0.000000\n"
                     "test 17 fails.\noffset=1.000000\n"
                     "fsrc[0]=2.000000\nfdst[0]=10.000000\nfsrc[1]=3.000000\nfdst[1]=7.000000\n"
                     "fsrc[2]=4.000000\nfdst[2]=0.000000\nfsrc[3]=5.000000\nfdst[3]=5.000000\n"
                     "fsrc[4]=6.000000\nfdst[4]=4.000000\nfsrc[5]=7.000000\nfdst[5]=8.000000\n"
                     "fsrc[6]=8.000000\nfdst[6]=9.000000\nfsrc[7]=9.000000\nfdst[7]=3.000000\n"
                     "Testcase 20 fails.\nsrc.a=00000002, src.b=00000032 \n"
                     "dst.a=00000002, dst.b=000000ff \n"
                     "Testcase 25 fails.\n"
                     "charsrc[0]=d\nchardst[5]=d\nchardst[12]=u\nchardst[16]=n\nchardst[26]=g\n"
                     "charsrc[1]=u\nchardst[5]=d\nchardst[12]=u\nchardst[16]=n\nchardst[26]=g\n"
                     "charsrc[2]=n\nchardst[5]=d\nchardst[12]=u\nchardst[16]=n\nchardst[26]=g\n"
                     "charsrc[3]=g\nchardst[5]=d\nchardst[12]=u\nchardst[16]=n\nchardst[26]=g\n"
                     "charsrc[17]=a\nchardst[35]=a\nchardst[33]=a\nchardst[42]=a\nchardst[43]=Z\n"
                     "Ferry: total = 26, failure = 5\n");
}

// The layer fails the builds of testcases 5 and 22 and answers the log
// queries with no log.
TEST(FerryRuns, AFailedBuildCountsExceptForTestcases22And23) {
    const e2e::TempDir dir("ferry");
    const std::string report = dir.file("live");
    // In a full run, the 6th and 23rd builds belong to testcases 5 and 22. Each log query answers
    // 0 with no log.
    e2e::RunResult r = RunFerry({}, {{"CL_STANDIN_FAIL", "clBuildProgram:6:-11,"
                                                         "clGetProgramBuildInfo:1:0,"
                                                         "clBuildProgram:23:-11,"
                                                         "clGetProgramBuildInfo:2:0"},
                                     {"CL_STANDIN_LIVE_REPORT", report}});
    EXPECT_EQ(r.status, 0);
    // Only testcase 5 counts as a failure. The failed programs are still released, as the empty
    // Unreleased result shows.
    EXPECT_EQ(r.out, "Ferry: total = 26, failure = 1\n");
    EXPECT_EQ(Unreleased(report), "");

    // Run alone, each testcase prints its build error and stops after it with status 0.
    for (int testcase : {5, 22}) {
        r = RunFerry({std::to_string(testcase)},
                     {{"CL_STANDIN_FAIL", "clBuildProgram:1:-11,clGetProgramBuildInfo:1:0"}});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, verboseHeader + "Running Ferry testcase " + std::to_string(testcase) +
                             "...\nCreating program...\nBuilding program...\nBuild Error: -11\n");
    }
}

TEST(FerryRuns, BufferReleasesAreNotChecked) {
    // The release failure, -38, is ignored: the testcase passes and nothing is printed on standard
    // error.
    e2e::RunResult r = RunFerry({"0"}, {{"CL_STANDIN_FAIL", "clReleaseMemObject:1:-38"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, verboseHeader + PassingTestcase(0));
    EXPECT_EQ(r.err, "");
}

} // namespace
