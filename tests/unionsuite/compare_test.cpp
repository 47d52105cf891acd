// The ULP test, the exact and any-lane tests, and flushDenormal.
#include "compare.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using unionsuite::ulpStep;

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();
// 2^-149, the smallest positive subnormal float.
const float denormMin = std::ldexp(1.0f, -149);

struct UlpRow {
    const char* what;
    float e, o;
    bool fails;
};

// Checks ulpLaneFails at a bound of 2 with the non-finite form. A value 2 bit-pattern steps away
// passes and 3 fails, in either direction. Around zero up to two subnormal steps pass. NaN and
// infinite first values pass anything, and FLT_MAX against infinity passes because infinity is one
// step above FLT_MAX.
TEST(UlpTest, BoundOfTwoUnits) {
    const UlpRow rows[] = {
        {"two steps above 1.0", 1.0f, ulpStep(1.0f, 2), false},
        {"two steps below 1.0", 1.0f, ulpStep(1.0f, -2), false},
        {"three steps above 1.0", 1.0f, ulpStep(1.0f, 3), true},
        {"three steps below 1.0", 1.0f, ulpStep(1.0f, -3), true},
        {"negative e: band of its magnitude", -1.0f, ulpStep(-1.0f, 2), false},
        {"negative e: three steps out", -1.0f, ulpStep(-1.0f, 3), true},
        {"zero e: zero", 0.0f, 0.0f, false},
        {"zero e: smallest denormal", 0.0f, denormMin, false},
        {"zero e: negative smallest denormal", 0.0f, -denormMin, false},
        {"zero e: two denormal steps", 0.0f, 2 * denormMin, false},
        {"negative zero e: two negative denormal steps", -0.0f, -2 * denormMin, false},
        {"zero e: three denormal steps", 0.0f, 3 * denormMin, true},
        {"largest finite e: infinite o", FLT_MAX, inf, false},
        {"largest finite e: three steps below", FLT_MAX, ulpStep(FLT_MAX, -3), true},
        {"NaN e: anything", nan, 5.0f, false},
        {"NaN e: NaN", nan, nan, false},
        {"infinite e: anything", inf, 1.0f, false},
        {"negative infinite e: anything", -inf, nan, false},
        {"finite e: infinite o", 2.0f, inf, true},
        // Decided: a NaN device value fails against a finite expected value,
        // and so does a device value whose sign differs from a non-zero one.
        {"finite e: NaN o", 1.0f, nan, true},
        {"zero e: NaN o", 0.0f, nan, true},
        {"opposite sign", 1.0f, -1.0f, true},
        {"opposite sign, negative e", -3.5f, 3.5f, true},
        {"negative zero for a positive e", 1.0f, -0.0f, true},
    };
    for (const UlpRow& row : rows)
        EXPECT_EQ(unionsuite::ulpLaneFails(row.e, row.o, 2, false), row.fails) << row.what;
}

// Decided: the finite form lets an infinite device value pass, not a NaN.
TEST(UlpTest, FiniteFormLetsInfiniteDeviceValuesPass) {
    // With the finite form, bound 128: NaN fails, either infinity passes, and the band ends at 128
    // steps.
    EXPECT_TRUE(unionsuite::ulpLaneFails(1.0f, nan, 128, true));
    EXPECT_FALSE(unionsuite::ulpLaneFails(1.0f, inf, 128, true));
    EXPECT_FALSE(unionsuite::ulpLaneFails(1.0f, -inf, 128, true));
    EXPECT_FALSE(unionsuite::ulpLaneFails(1.0f, ulpStep(1.0f, 128), 128, true));
    EXPECT_TRUE(unionsuite::ulpLaneFails(1.0f, ulpStep(1.0f, 129), 128, true));
}

TEST(UlpStep, WrapsOnThePattern) {
    // One step above 1.0 is 2^-23, so two steps give 1 + 2·2^-23 = 1.0000002384185791.
    EXPECT_EQ(ulpStep(1.0f, 2), 1.0000002384185791f);
    EXPECT_EQ(ulpStep(1.0f, -2), 0.99999988079071045f);
    EXPECT_TRUE(std::isnan(ulpStep(0.0f, -2))); // 0xFFFFFFFE
    // FLT_MAX plus one step is the infinity pattern, so plus two lands on a NaN pattern.
    EXPECT_TRUE(std::isnan(ulpStep(FLT_MAX, 2)));
    EXPECT_EQ(ulpStep(FLT_MAX, 1), inf);
}

// Values below FLT_MIN = 2^-126 become +0 even when negative; FLT_MIN itself, larger values and
// infinities pass through unchanged, and NaN stays NaN.
TEST(FlushDenormal, BelowTheSmallestNormalBecomesPositiveZero) {
    struct Row {
        float in, out;
    } rows[] = {
        {std::ldexp(1.0f, -127), 0.0f},
        {-std::ldexp(1.0f, -130), 0.0f},
        {-0.0f, 0.0f},
        {denormMin, 0.0f},
        {FLT_MIN, FLT_MIN},
        {-FLT_MIN, -FLT_MIN},
        {1.5f, 1.5f},
        {-inf, -inf},
    };
    for (const Row& row : rows) {
        const float out = unionsuite::flushDenormal(row.in);
        EXPECT_EQ(out, row.out) << row.in;
        EXPECT_EQ(std::signbit(out), std::signbit(row.out)) << row.in;
    }
    EXPECT_TRUE(std::isnan(unionsuite::flushDenormal(nan)));
}

// The setting is global; the test ends with it set to true, so tests that run after it see that
// value.
TEST(FlushDenormal, ReferencesFlushOnlyWhenTheDeviceLacksDenormals) {
    const float tiny = std::ldexp(1.0f, -140);
    unionsuite::setReferenceFlushesDenormals(true);
    EXPECT_EQ(unionsuite::referenceFlush(tiny), 0.0f);
    unionsuite::setReferenceFlushesDenormals(false);
    EXPECT_EQ(unionsuite::referenceFlush(tiny), tiny);
    unionsuite::setReferenceFlushesDenormals(true);
}

// Compares lanes with a bound of 2 in the non-finite form. The lane count is taken from `e`, so
// `o` needs at least as many values.
int lane(unionsuite::Comparison kind, std::initializer_list<float> e,
         std::initializer_list<float> o) {
    return unionsuite::failingLane({kind, 2, false}, e.begin(), o.begin(),
                                   static_cast<int>(e.size()));
}

// Returns the index of the first unequal lane, or -1. Here 0.0 equals -0.0, NaN never equals a
// number, and 8.000001f is a different float from 8.
TEST(LaneTests, ExactReportsTheFirstDifferingLane) {
    using unionsuite::Comparison;
    EXPECT_EQ(lane(Comparison::exact, {1, 2, 3, 4}, {1, 2, 3, 4}), -1);
    EXPECT_EQ(lane(Comparison::exact, {1, 2, 3, 4}, {1, 9, 3, 9}), 1);
    EXPECT_EQ(lane(Comparison::exact, {0.0f}, {-0.0f}), -1);
    EXPECT_EQ(lane(Comparison::exact, {7}, {nan}), 0);
    EXPECT_EQ(lane(Comparison::exact, {7, 8}, {7, 8.000001f}), 1);
}

// Passes when at least one lane is equal, and reports lane 0 when none is. A NaN in one lane does
// not matter while another lane is equal.
TEST(LaneTests, AnyLaneNeedsOneEqualLaneAndReportsLaneZero) {
    using unionsuite::Comparison;
    EXPECT_EQ(lane(Comparison::anyLane, {3, 7}, {3, 8}), -1);
    EXPECT_EQ(lane(Comparison::anyLane, {3, 7}, {4, 7}), -1);
    EXPECT_EQ(lane(Comparison::anyLane, {3, 7}, {4, 8}), 0);
    EXPECT_EQ(lane(Comparison::anyLane, {3, 7}, {nan, 7}), -1);
    EXPECT_EQ(lane(Comparison::anyLane, {3, 7}, {nan, nan}), 0);
    EXPECT_EQ(lane(Comparison::anyLane, {0.0f, 1}, {-0.0f, 2}), -1);
    // Sixteen lanes: only the last equal is enough; none equal fails.
    EXPECT_EQ(lane(Comparison::anyLane, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                   {9, 9, 9, 9, 9, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 15}),
              -1);
    EXPECT_EQ(lane(Comparison::anyLane, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
              0);
}

TEST(LaneTests, UlpReportsTheFirstFailingLane) {
    using unionsuite::Comparison;
    EXPECT_EQ(lane(Comparison::ulp, {1, 2, 4}, {1, ulpStep(2, 2), 4}), -1);
    // Lane 2 (5 against 4) also fails, but only the first failing lane, 1, is reported.
    EXPECT_EQ(lane(Comparison::ulp, {1, 2, 4}, {1, ulpStep(2, 3), 5}), 1);
}

} // namespace
