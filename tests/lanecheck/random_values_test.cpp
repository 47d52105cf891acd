// lanecheck's random values on a scripted random source, edges included.
#include "scripted_draws.h"

#include <cfloat>
#include <climits>
#include <cstdint>

namespace {

constexpr int half = 1 << 30; // a draw of one half
constexpr int maxDraw = 2147483647;

using RandomScalars = ScriptedDraws;

TEST_F(RandomScalars, UnitCoversZeroToOneInclusive) {
    Script({0, half, maxDraw}); // RAND_MAX as a float is 2^31: r is exactly 1
    EXPECT_EQ(RandomUnit(), 0.0f);
    EXPECT_EQ(RandomUnit(), 0.5f);
    EXPECT_EQ(RandomUnit(), 1.0f);
}

// The first draw gives the size and the second the sign. Near 2^30, floats are 128 apart, so
// half+64 is a tie that rounds to 2^30 and half+65 rounds up above one half.
TEST_F(RandomScalars, SignedUnitIsNegativeWhenTheSecondDrawIsAboveOneHalf) {
    Script({half, half});       // exactly one half: positive
    Script({half, half + 64});  // rounds to one half as a float: positive
    Script({half, half + 65});  // rounds above it: negative
    Script({maxDraw, maxDraw}); // -1
    Script({1, maxDraw});       // the smallest step, negative
    EXPECT_EQ(RandomSignedUnit(), 0.5f);
    EXPECT_EQ(RandomSignedUnit(), 0.5f);
    EXPECT_EQ(RandomSignedUnit(), -0.5f);
    EXPECT_EQ(RandomSignedUnit(), -1.0f);
    EXPECT_EQ(RandomSignedUnit(), -0x1p-31f);
}

// Signed integers scale a signed unit and clamp. A draw of 3 gives 3 / 2^31 x 2^31 = 3. Long
// scales by 2^63, so a draw of 1 gives 2^32. Short scales by 32767, so its floor is -32767, not
// -32768.
TEST_F(RandomScalars, SignedIntegersSaturateAtBothEnds) {
    Script({maxDraw, 0, maxDraw, maxDraw, 0, 0, 3, maxDraw});
    EXPECT_EQ(RandomInt(), INT32_MAX); // 2^31 does not fit
    EXPECT_EQ(RandomInt(), INT32_MIN);
    EXPECT_EQ(RandomInt(), 0);
    EXPECT_EQ(RandomInt(), -3);
    Script({maxDraw, 0, maxDraw, maxDraw, 1, 0});
    EXPECT_EQ(RandomLong(), INT64_MAX);
    EXPECT_EQ(RandomLong(), INT64_MIN);
    EXPECT_EQ(RandomLong(), INT64_C(1) << 32);
    Script({maxDraw, 0, maxDraw, maxDraw, half, 0, half, maxDraw});
    EXPECT_EQ(RandomShort(), 32767);
    EXPECT_EQ(RandomShort(), -32767);
    EXPECT_EQ(RandomShort(), 16383); // 16383.5 toward zero
    EXPECT_EQ(RandomShort(), -16383);
}

// Unsigned integers take one draw each. Uint scales by 2^32 (draw 1 gives 2) and ulong by 2^64
// (draw 1 gives 2^33). Ushort and uchar scale by 65535 and 255 and truncate, so one half gives
// 32767 and 127.
TEST_F(RandomScalars, UnsignedIntegersSaturateAtTheTop) {
    Script({maxDraw, 0, 1, half});
    EXPECT_EQ(RandomUint(), UINT32_MAX); // 2^32 does not fit
    EXPECT_EQ(RandomUint(), 0u);
    EXPECT_EQ(RandomUint(), 2u);
    EXPECT_EQ(RandomUint(), 0x80000000u);
    Script({maxDraw, 1});
    EXPECT_EQ(RandomUlong(), UINT64_MAX);
    EXPECT_EQ(RandomUlong(), UINT64_C(1) << 33);
    Script({maxDraw, half});
    EXPECT_EQ(RandomUshort(), 65535);
    EXPECT_EQ(RandomUshort(), 32767);
    Script({maxDraw, half, 0});
    EXPECT_EQ(RandomUchar(), 255);
    EXPECT_EQ(RandomUchar(), 127);
    EXPECT_EQ(RandomUchar(), 0);
}

// Char scales a signed unit by 255 and gives 0 for any negative product, so it never goes below 0.
TEST_F(RandomScalars, CharIsZeroForANegativeProduct) {
    Script({maxDraw, 0, maxDraw, maxDraw, half, 0, half, maxDraw});
    EXPECT_EQ(RandomChar(), 255);
    EXPECT_EQ(RandomChar(), 0);
    EXPECT_EQ(RandomChar(), 127);
    EXPECT_EQ(RandomChar(), 0);
}

// Float scales a signed unit by FLT_MAX, so one half with a negative sign gives -FLT_MAX/2.
TEST_F(RandomScalars, FloatSpansTheFiniteRange) {
    Script({maxDraw, 0, maxDraw, maxDraw, 0, 0, half, maxDraw});
    EXPECT_EQ(RandomFloat(), FLT_MAX);
    EXPECT_EQ(RandomFloat(), -FLT_MAX);
    EXPECT_EQ(RandomFloat(), 0.0f);
    EXPECT_EQ(RandomFloat(), -FLT_MAX / 2);
}

} // namespace
