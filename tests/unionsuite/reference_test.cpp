// The addition reference and the mismatch lines with their number format,
// in the default rounding mode and rounding toward zero.
#include "add_family.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

using unionsuite::Shape;

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// Only the shape and the two operands vary here; the other two fields stay 0.
unionsuite::LaneInput lane(Shape shape, float x, float y) {
    return {shape, 0, 0, x, y};
}

TEST(AddReference, FlushesYOnlyOutsideTheScalarShapeAndOnlyWithoutDeviceDenormals) {
    using unionsuite::AddFamily;
    // 2^-140 is below FLT_MIN (2^-126), so tiny is a denormal float.
    const float tiny = std::ldexp(1.0f, -140);
    // The flushing setting is process-wide and persists, so each expectation depends on the call
    // just before it.
    unionsuite::setReferenceFlushesDenormals(true);
    EXPECT_EQ(AddFamily::expected(lane(Shape::vector2, 0, tiny)), 0.0f);
    EXPECT_EQ(AddFamily::expected(lane(Shape::scalar, 0, tiny)), tiny);
    unionsuite::setReferenceFlushesDenormals(false);
    EXPECT_EQ(AddFamily::expected(lane(Shape::vector2, 0, tiny)), tiny);
    unionsuite::setReferenceFlushesDenormals(true);
    // Flushing leaves a NaN y alone, so 5 + NaN stays NaN.
    EXPECT_TRUE(std::isnan(AddFamily::expected(lane(Shape::arrays, 5, nan))));
}

TEST(AddReference, SumsInTheHostRoundingMode) {
    using unionsuite::AddFamily;
    // 16777216 + 3 is not a float: to nearest 16777220, toward zero 16777218.
    EXPECT_EQ(AddFamily::expected(lane(Shape::scalar, 16777216.0f, 3.0f)), 16777220.0f);
    // volatile: the compiler may neither reuse the sum above nor move this
    // one past the mode changes.
    volatile float x = 16777216.0f, y = 3.0f;
    // The rounding mode applies to the thread until changed; it is set back before the assertion
    // so the rest of the run rounds to nearest.
    std::fesetround(FE_TOWARDZERO);
    volatile float truncated = AddFamily::expected(lane(Shape::scalar, x, y));
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(truncated, 16777218.0f);
}

// Writes the arrays form of the mismatch line for expected e and observed o; that form begins with
// two blanks.
std::string addLine(float e, float o) {
    std::ostringstream out;
    unionsuite::AddFamily::writeMismatch(out, Shape::arrays, {3, 0.0, e, o});
    return out.str();
}

// The default stream format keeps six significant digits: 1073741824 prints as 1.07374e+09,
// 0.99999988 rounds up to 1, and the signs of -0 and -nan are kept.
TEST(MismatchLine, AddFormAndNumberFormat) {
    const struct {
        float e, o;
        const char* line;
    } rows[] = {
        {1073741824.0f, 2.5f, "  c:1.07374e+09 ocl:2.5"},
        {0.99999988f, 0.00001f, "  c:1 ocl:1e-05"},
        {0.0f, -0.0f, "  c:0 ocl:-0"},
        {2147483648.0f, nan, "  c:2.14748e+09 ocl:nan"},
        {123456.0f, -nan, "  c:123456 ocl:-nan"},
        {inf, -inf, "  c:inf ocl:-inf"},
        {1234567.0f, 0.0001f, "  c:1.23457e+06 ocl:0.0001"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(addLine(row.e, row.o), row.line);
}

// Formatting follows the host rounding mode too: 0.99999988 truncates to 0.999999 instead of 1,
// and 1234567 to 1.23456e+06 instead of 1.23457e+06.
TEST(MismatchLine, NumbersTruncateWhenTheHostRoundsTowardZero) {
    std::fesetround(FE_TOWARDZERO);
    const std::string truncated = addLine(0.99999988f, 0.00001f);
    const std::string large = addLine(1234567.0f, 2147483520.0f);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(truncated, "  c:0.999999 ocl:9.99999e-06");
    EXPECT_EQ(large, "  c:1.23456e+06 ocl:2.14748e+09");
}

} // namespace
