// setHostRounding's two tables and the codes it and getHostRounding return.
#include "host_fp.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace {

// Restores round-to-nearest after each test, because setHostRounding changes the thread's
// floating-point rounding mode and a leftover mode would alter float conversions in later tests.
class HostRounding : public testing::Test {
  protected:
    void TearDown() override { std::fesetround(FE_TONEAREST); }
};

TEST_F(HostRounding, TablesByModeAndOutputType) {
    const struct {
        int mode, outputType, feMode;
    } rows[] = {
        {0, 6, FE_TONEAREST}, {0, 7, FE_TONEAREST},  {0, 3, FE_TOWARDZERO}, {1, 6, FE_TONEAREST},
        {1, 3, FE_TONEAREST}, {2, 6, FE_UPWARD},     {2, 3, FE_UPWARD},     {3, 7, FE_DOWNWARD},
        {3, 0, FE_DOWNWARD},  {4, 6, FE_TOWARDZERO}, {4, 3, FE_TOWARDZERO},
    };
    for (const auto& row : rows) {
        // Resetting to nearest before each row makes the mode read back the one setHostRounding
        // chose. Mode 0 picks toward-zero for output type 3 but nearest for 6 and 7.
        std::fesetround(FE_TONEAREST);
        unionsuite::setHostRounding(row.mode, row.outputType);
        EXPECT_EQ(std::fegetround(), row.feMode) << row.mode << " " << row.outputType;
    }
}

TEST_F(HostRounding, ReturnsTheModeInForceBefore) {
    const struct {
        int feMode, code;
    } rows[] = {{FE_TONEAREST, 1}, {FE_UPWARD, 2}, {FE_DOWNWARD, 3}, {FE_TOWARDZERO, 4}};
    for (const auto& row : rows) {
        // Codes: nearest 1, upward 2, downward 3, toward zero 4.
        std::fesetround(row.feMode);
        EXPECT_EQ(unionsuite::getHostRounding(), row.code);
        EXPECT_EQ(unionsuite::setHostRounding(0, 6), row.code);
        // The mode is set again because the previous call may have changed it.
        std::fesetround(row.feMode);
        EXPECT_EQ(unionsuite::setHostRounding(0, 3), row.code);
    }
}

} // namespace
