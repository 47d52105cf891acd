// GridScout's kernel sources, work sizes and command line.
#include "testcases.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

TEST(GridScoutTestcases, FourKernelSourcesServeSixTestcases) {
    // Testcases 2 and 3, like 4 and 5, share a length because each pair shares one source.
    const size_t lengths[testcaseCount] = {245, 335, 119, 119, 180, 180};
    for (int i = 0; i < testcaseCount; ++i) {
        EXPECT_EQ(std::strlen(testcaseSources[i]), lengths[i]) << i;
        // The first 59 characters are the kernel header every source shares, blanks included.
        EXPECT_EQ(std::strncmp(testcaseSources[i],
                               "__kernel void gridscout(     __global int *pdst     ) {     ", 59),
                  0)
            << i;
        EXPECT_EQ(std::strchr(testcaseSources[i], '\n'), nullptr) << i;
    }
    // These compare pointers, so each pair uses the very same string, which is how four sources
    // serve six testcases.
    EXPECT_EQ(testcaseSources[2], testcaseSources[3]);
    EXPECT_EQ(testcaseSources[4], testcaseSources[5]);
    EXPECT_STREQ(testcaseSources[2], "__kernel void gridscout(     __global int *pdst     ) {     "
                                     "int i = get_global_id(0);     pdst[i] = get_global_id(0); }");
}

TEST(GridScoutTestcases, CommandLineChoosesATestcase) {
    struct Case {
        std::vector<const char*> args;
        int valid;
        int testcase;
    } cases[] = {
        {{}, 1, 3},
        {{"5"}, 1, 5},
        {{"0"}, 1, 0},
        {{"  2"}, 1, 2},    // leading blanks
        {{"4x"}, 1, 4},     // reading stops at the first non-digit
        {{"abc"}, 1, 0},    // no number
        {{"1", "2"}, 1, 3}, // several arguments
        {{"6"}, 0, 6},
        {{"-1"}, 0, -1},
        {{"2147483647"}, 0, INT_MAX},
        {{"2147483648"}, 0, INT_MAX}, // beyond int
        {{"4294967299"}, 0, INT_MAX}, // would wrap to 3
        {{"-2147483649"}, 0, INT_MIN},
        {{"99999999999999999999999"}, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"GridScout"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Starting from -99 shows that ChooseTestcase writes the number even when it returns 0,
        // clamped to INT_MAX or INT_MIN when out of range. "4x" reads as 4, and "abc" reads as 0.
        int testcase = -99;
        std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(ChooseTestcase(static_cast<int>(argv.size()), argv.data(), &testcase), c.valid)
            << name;
        EXPECT_EQ(testcase, c.testcase) << name;
    }
}

} // namespace
