// The power family: its per-member table (bound, iterations, compared
// elements), kernel texts, reference, comparison and mismatch lines, and
// each of its 42 runners called directly on the device.
#include "host_arrays.h"
#include "power.h"
#include "power_family.h"
#include "run_program.h"
#include "sequence.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using unionsuite::PowerFamily;
using unionsuite::Shape;
using unionsuite::ulpStep;

// Quiet NaN used as a device or expected value in the rows below.
const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();
// 2^-149, the smallest positive denormal; the zero-expected rows count steps from zero in
// multiples of it.
const float denormMin = std::ldexp(1.0f, -149);

// One row per member, in the driver's order.
struct Member {
    // The members' shape and variant, whose memberIndex must equal the row's position.
    Shape shape;
    int variant;
    // Largest number of steps, either side of the expected value, that still passes.
    int ulps;
    // Number of RUN lines the runner prints.
    int iterations;
    int compared; // elements compared of the ten filled
};

// Most members use 128 steps. Among the exceptions, vector3 variant 3 compares 9 of 10 elements,
// and vector3 variant 4 runs 9 iterations with a bound of 512.
const Member members[] = {
    {Shape::arrays, 1, 128, 10, 10},   {Shape::arrays, 2, 128, 10, 10},
    {Shape::arrays, 3, 128, 10, 10},   {Shape::arrays, 4, 128, 10, 10},
    {Shape::arrays, 5, 256, 10, 10},   {Shape::arrays, 6, 128, 10, 10},
    {Shape::scalar, 1, 128, 10, 10},   {Shape::scalar, 2, 128, 10, 10},
    {Shape::scalar, 3, 256, 10, 10},   {Shape::scalar, 4, 128, 10, 10},
    {Shape::scalar, 5, 128, 10, 10},   {Shape::scalar, 6, 128, 10, 10},
    {Shape::vector16, 1, 128, 10, 10}, {Shape::vector16, 2, 128, 10, 10},
    {Shape::vector16, 3, 256, 10, 10}, {Shape::vector16, 4, 256, 10, 10},
    {Shape::vector16, 5, 256, 10, 10}, {Shape::vector16, 6, 128, 10, 10},
    {Shape::vector2, 1, 128, 10, 10},  {Shape::vector2, 2, 128, 10, 10},
    {Shape::vector2, 3, 256, 10, 10},  {Shape::vector2, 4, 512, 10, 10},
    {Shape::vector2, 5, 256, 10, 10},  {Shape::vector2, 6, 256, 10, 10},
    {Shape::vector3, 1, 128, 10, 10},  {Shape::vector3, 2, 128, 10, 10},
    {Shape::vector3, 3, 128, 10, 9},   {Shape::vector3, 4, 512, 9, 10},
    {Shape::vector3, 5, 128, 10, 10},  {Shape::vector3, 6, 128, 10, 10},
    {Shape::vector4, 1, 128, 10, 10},  {Shape::vector4, 2, 128, 10, 10},
    {Shape::vector4, 3, 256, 10, 10},  {Shape::vector4, 4, 256, 10, 10},
    {Shape::vector4, 5, 256, 10, 10},  {Shape::vector4, 6, 128, 10, 10},
    {Shape::vector8, 1, 128, 10, 10},  {Shape::vector8, 2, 128, 10, 10},
    {Shape::vector8, 3, 256, 10, 10},  {Shape::vector8, 4, 256, 10, 10},
    {Shape::vector8, 5, 128, 10, 10},  {Shape::vector8, 6, 128, 10, 10},
};
// Keeps the table the same length as the family, so no member can be left out.
static_assert(sizeof members / sizeof members[0] == unionsuite::familySize);

// The test name printed in the banner, "power_union_<shape word>_<variant>".
std::string nameOf(const Member& m) {
    return std::string("power_union_") + unionsuite::shapeInfo(m.shape).word + "_" +
           std::to_string(m.variant);
}

TEST(PowerMembers, BoundIterationsAndComparedElementsOfEach) {
    for (std::size_t i = 0; i < std::size(members); ++i) {
        const Member& m = members[i];
        EXPECT_EQ(unionsuite::memberIndex(m.shape, m.variant), static_cast<int>(i)) << nameOf(m);
        EXPECT_EQ(PowerFamily::ulpBound(m.shape, m.variant), m.ulps) << nameOf(m);
        EXPECT_EQ(PowerFamily::iterations(m.shape, m.variant), m.iterations) << nameOf(m);
        // Ten is the number of elements that each iteration fills.
        EXPECT_EQ(PowerFamily::comparedElements(m.shape, m.variant, 10), m.compared) << nameOf(m);
    }
    // With 1 or 0 elements filled, vector3 variant 3 compares none, so its one-fewer rule never
    // goes below zero.
    EXPECT_EQ(PowerFamily::comparedElements(Shape::vector3, 3, 1), 0);
    EXPECT_EQ(PowerFamily::comparedElements(Shape::vector3, 3, 0), 0);
}

// A power test object with host arrays that the tests fill per element and lane.
template <Shape S, int V> using PowerCase = unionsuite_test::FamilyCase<PowerFamily, S, V>;

// Whether device value o passes against expected value e in lane 0 of
// element 0 of a member's test object.
template <Shape S, int V> bool lanePasses(float e, float o) {
    // A fresh object on each call, so no values from earlier calls remain; passing means compare
    // writes no line.
    PowerCase<S, V> c;
    c.set(0, 0, e, o);
    return c.compare().empty();
}

using LanePasses = bool (*)(float, float);
// One lanePasses instance per member, in the order UNIONSUITE_MEMBERS lists them. The table is
// indexed by memberIndex, so that order must match.
#define POWER_LANE_PASSES(op, Family, shape, variant) &lanePasses<Shape::shape, variant>,
const LanePasses lanePassesOf[] = {UNIONSUITE_MEMBERS(POWER_LANE_PASSES, power, ~)};
#undef POWER_LANE_PASSES

// Exactly the member's bound passes and one more step fails, on both sides of 1.0.
TEST(PowerCompare, EachMemberPassesItsBoundAndNotOneStepMore) {
    for (const Member& m : members) {
        const LanePasses passes = lanePassesOf[unionsuite::memberIndex(m.shape, m.variant)];
        EXPECT_TRUE(passes(1.0f, ulpStep(1.0f, m.ulps))) << nameOf(m);
        EXPECT_TRUE(passes(1.0f, ulpStep(1.0f, -m.ulps))) << nameOf(m);
        EXPECT_FALSE(passes(1.0f, ulpStep(1.0f, m.ulps + 1))) << nameOf(m);
        EXPECT_FALSE(passes(1.0f, ulpStep(1.0f, -m.ulps - 1))) << nameOf(m);
    }
}

// All rows run on arrays variant 1, bound 128. Unlike multiply, an infinite device value passes
// against a finite 8, but NaN against a finite value fails, and so does a wrong sign. Zero
// expected allows 128 denormal steps and not 129.
TEST(PowerCompare, FiniteFormWithTheDecidedNaNAndSignRules) {
    const struct {
        const char* what;
        float e, o;
        bool passes;
    } rows[] = {
        {"infinite device value", 8.0f, inf, true},
        {"negative infinite device value", 8.0f, -inf, true},
        {"infinite expected value", inf, 3.0f, true},
        {"NaN expected value", nan, nan, true},
        {"zero expected, denormal within the bound", 0.0f, 128 * denormMin, true},
        {"zero expected, one step beyond", 0.0f, 129 * denormMin, false},
        {"zero expected, negative device zero", 0.0f, -0.0f, true},
        {"largest finite expected, infinite device", FLT_MAX, inf, true},
        // Decided: NaN fails against a finite value, and so does a wrong sign.
        {"NaN device value", 8.0f, nan, false},
        {"NaN device value, zero expected", 0.0f, nan, false},
        {"opposite sign", -125.0f, 125.0f, false},
        {"opposite sign, positive expected", 1.0f, -1.0f, false},
    };
    const LanePasses passes = lanePasses<Shape::arrays, 1>;
    for (const auto& row : rows)
        EXPECT_EQ(passes(row.e, row.o), row.passes) << row.what;
}

TEST(PowerCompare, FirstFailingLaneGivesTheLineWithXAsTheElementType) {
    // Arrays variant 5 has char lanes, so 0xFB prints as -5. y is the element number, 7. The
    // failure of element 8 is not reported, since element 7 fails first.
    PowerCase<Shape::arrays, 5> chars;
    chars.setX(7, 2, 0xFB); // signed char -5, whatever the host's char is
    chars.set(7, 2, 25.0f, -1.0f);
    chars.set(8, 0, 1.0f, 3.0f);
    EXPECT_EQ(chars.compare(), "  x: -5  y: 7  c:25 ocl:-1\n");

    // Unsigned char lanes print 0xFB as 251; the vector8 format has no blank after "x:" or "y:",
    // and NaN from the device fails.
    PowerCase<Shape::vector8, 6> uchars;
    uchars.setX(3, 5, 0xFB);
    uchars.set(3, 5, 15813251.0f, nan);
    EXPECT_EQ(uchars.compare(), "  x:251  y:3  c:1.58133e+07 ocl:nan\n");
}

// Element 9 and lane 3 of this short member are never compared, so those mismatches give no line
// until element 8, lane 2 differs.
TEST(PowerCompare, Vector3ShortLeavesTheLastElementAndLane3Unexamined) {
    PowerCase<Shape::vector3, 3> shorts;
    shorts.set(9, 0, 1.0f, -1.0f);
    shorts.set(4, 3, 1.0f, 2.0f);
    EXPECT_EQ(shorts.compare(), "");
    shorts.set(8, 2, 1.0f, 2.0f);
    EXPECT_EQ(shorts.compare(), "  x: 0  y: 8  c:1 ocl:2\n");

    // Variant 1 compares all ten elements but still skips lane 3.
    PowerCase<Shape::vector3, 1> ints;
    ints.set(4, 3, 1.0f, 2.0f);
    EXPECT_EQ(ints.compare(), "");
    ints.set(9, 1, 1.0f, 2.0f);
    EXPECT_EQ(ints.compare(), "  x: 0  y: 9  c:1 ocl:2\n");
}

// Five shapes put a blank after "x:" and "y:"; vector4 and vector8 do not. The values are given as
// y, x, expected, device, and no line feed is written.
TEST(PowerMismatch, LabelsByShape) {
    const struct {
        Shape shape;
        const char* line;
    } rows[] = {
        {Shape::arrays, "  x: -3  y: 7  c:-27 ocl:nan"},
        {Shape::scalar, "  x: -3  y: 7  c:-27 ocl:nan"},
        {Shape::vector16, "  x: -3  y: 7  c:-27 ocl:nan"},
        {Shape::vector2, "  x: -3  y: 7  c:-27 ocl:nan"},
        {Shape::vector3, "  x: -3  y: 7  c:-27 ocl:nan"},
        {Shape::vector4, "  x:-3  y:7  c:-27 ocl:nan"},
        {Shape::vector8, "  x:-3  y:7  c:-27 ocl:nan"},
    };
    for (const auto& row : rows) {
        std::ostringstream out;
        PowerFamily::writeMismatch(out, row.shape, {7, -3.0, -27.0, nan});
        EXPECT_EQ(out.str(), row.line);
    }
    std::ostringstream large;
    // 1082130432 prints at six significant digits as 1.08213e+09.
    PowerFamily::writeMismatch(large, Shape::scalar, {2, 1082130432.0, 1.1709e18f, 0.0});
    EXPECT_EQ(large.str(), "  x: 1.08213e+09  y: 2  c:1.1709e+18 ocl:0");
}

// y is passed as 0 because the exponent comes from the lane or element, never from y.
float reference(Shape shape, int element, int lane, float x) {
    return PowerFamily::expected({shape, element, lane, x, 0.0f});
}

TEST(PowerReference, ExponentIsTheLaneOnArraysAndTheElementElsewhere) {
    // Arrays use the lane as the exponent: 3^2 = 9, 0^0 = 1 and (-2)^3 = -8. Other shapes use the
    // element: (-2)^3, (-2)^4 = 16, 5^3 = 125 and 0^1 = 0.
    EXPECT_EQ(reference(Shape::arrays, 7, 2, 3.0f), 9.0f);
    EXPECT_EQ(reference(Shape::arrays, 7, 0, 0.0f), 1.0f);
    EXPECT_EQ(reference(Shape::arrays, 0, 3, -2.0f), -8.0f);
    EXPECT_EQ(reference(Shape::scalar, 3, 0, -2.0f), -8.0f);
    EXPECT_EQ(reference(Shape::scalar, 4, 0, -2.0f), 16.0f);
    EXPECT_EQ(reference(Shape::vector8, 3, 5, 5.0f), 125.0f);
    EXPECT_EQ(reference(Shape::vector16, 0, 15, 0.0f), 1.0f);
    EXPECT_EQ(reference(Shape::vector2, 1, 1, 0.0f), 0.0f);
    // An int lane holds a float's pattern, about 1.07e9 or more: finite up
    // to the fourth power, infinite from the fifth on.
    EXPECT_TRUE(std::isfinite(reference(Shape::scalar, 4, 0, 1065353216.0f)));
    // 1065353216^4 is about 1.29e36, below FLT_MAX (about 3.4e38), while the fifth power, about
    // 1.37e45, overflows to infinity.
    EXPECT_EQ(reference(Shape::scalar, 5, 0, 1065353216.0f), inf);
}

TEST(PowerReference, FlushesOnlyWhenTheDeviceLacksDenormals) {
    // 2^-140 is a denormal: flushed, it gives 0^1 = 0; kept, it gives tiny^1 = tiny.
    const float tiny = std::ldexp(1.0f, -140);
    unionsuite::setReferenceFlushesDenormals(true);
    EXPECT_EQ(reference(Shape::vector2, 1, 0, tiny), 0.0f);
    unionsuite::setReferenceFlushesDenormals(false);
    EXPECT_EQ(reference(Shape::vector2, 1, 0, tiny), tiny);
    unionsuite::setReferenceFlushesDenormals(true);
}

// Unlike trimmedLines, trailing blanks are kept, so the padding of each line is compared too.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(text.back(), '\n');
    return lines;
}

std::string padded(const std::string& content, int blanks) {
    // The expected line with its trailing blanks, written as a count.
    return content + std::string(blanks, ' ');
}

TEST(PowerKernelSource, NotableLinesOfTheTexts) {
    // The vector16 variant 4 head below differs from this one only by the missing blank after the
    // first comma.
    const std::string spacedHead = "__kernel void power(__global const union InputA* a, __global "
                                   "union Result* c, int iNumElements)";
    const std::string scalarStatement =
        "        c[tid].r = pow(convert_float(a[tid].a),convert_float(tid));";
    const struct {
        Shape shape;
        int variant;
        std::size_t lineCount;
        // One-based line number, turned into an index by subtracting 1.
        std::size_t line; // from 1
        std::string text;
    } rows[] = {
        {Shape::arrays, 1, 36, 1, padded("#ifndef _TYPES_H_", 113)},
        {Shape::arrays, 1, 36, 26, spacedHead},
        {Shape::arrays, 1, 36, 33,
         padded("    for (int i = 0; i < sizeof(c[tid].r) / sizeof(c[tid].r[0]); ++i) {", 60)},
        {Shape::arrays, 1, 36, 34,
         "        c[tid].r[i] = pow(convert_float(a[tid].a[i]),convert_float(i));"},
        {Shape::arrays, 1, 36, 35, padded("    }", 125)},
        {Shape::arrays, 5, 36, 11, padded("    char a[4];", 119)},
        {Shape::scalar, 3, 36, 2, padded("#define _TYPES2_H_", 115)},
        {Shape::scalar, 3, 36, 21, padded("    short z;", 117)},
        {Shape::scalar, 3, 36, 26, spacedHead},
        {Shape::scalar, 3, 36, 33, padded("", 131)},
        {Shape::scalar, 3, 36, 34, scalarStatement},
        {Shape::scalar, 3, 36, 35, padded("", 130)},
        {Shape::scalar, 2, 42, 1, padded("#ifndef _TYPES4_H_", 113)},
        {Shape::scalar, 2, 42, 13, padded("     int z;", 74)},
        {Shape::scalar, 2, 42, 28, padded("     short l;", 74)},
        {Shape::scalar, 2, 42, 31, padded("#endif // _TYPES_H_", 111)},
        {Shape::scalar, 2, 42, 40, scalarStatement},
        {Shape::vector16, 4, 36, 1, padded("#ifndef _TYPES8_H_", 113)},
        {Shape::vector16, 4, 36, 11, padded("    ushort16 a;", 119)},
        {Shape::vector16, 4, 36, 12, padded("    float16 h;", 115)},
        {Shape::vector16, 4, 36, 26,
         "__kernel void power(__global const union InputA* a,__global union Result* c, int "
         "iNumElements)"},
        {Shape::vector16, 4, 36, 34,
         "        c[tid].r = pow(convert_float16(a[tid].a),convert_float16((float16)tid));"},
        {Shape::vector3, 6, 36, 16, padded("    uchar3 k;", 117)},
        {Shape::vector3, 6, 36, 34,
         "        c[tid].r = pow(convert_float3(a[tid].a),convert_float3((float3)tid));"},
        {Shape::vector3, 6, 36, 36, padded("}", 129)},
    };
    for (const auto& row : rows) {
        const std::vector<std::string> lines =
            linesOf(unionsuite::familyKernelSource<PowerFamily>(row.shape, row.variant));
        // ASSERT stops the test at the first text whose line count is wrong, before an at() lookup
        // could go past the end.
        ASSERT_EQ(lines.size(), row.lineCount);
        EXPECT_EQ(lines.at(row.line - 1), row.text)
            << unionsuite::shapeInfo(row.shape).word << " " << row.variant << " line " << row.line;
    }
}

TEST(PowerInDriver, HeldNeverRunAndCountedAsPassed) {
    // The held list is the power runner table itself, so the driver never calls these runners.
    EXPECT_EQ(&unionsuite::heldNotRun, &unionsuite::powerRunners);
    std::ostringstream out;
    // With 0 passed runs given, the totals still count 42 passes and 168 failures out of 210.
    unionsuite::writeTotals(out, 0);
    EXPECT_EQ(out.str(), "TOTAL : 210\nPASSED: 42\nFAILED: 168\n");
}

// Each runner called directly: its banner, its own number of RUN lines, its
// verdict, and the draws of ten elements in each of its iterations.
TEST(PowerRunners, EachRunsOnTheDeviceAndPasses) {
    for (const Member& m : members) {
        const std::string name = nameOf(m);
        // The same seed before each runner lets the next draw show how many draws the runner used.
        std::srand(11);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int verdict = unionsuite::powerRunners[unionsuite::memberIndex(m.shape, m.variant)]();
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = e2e::withoutCompilerLines(testing::internal::GetCapturedStderr());
        const int next = std::rand();

        std::string expected = "Running test " + name + "...\n";
        for (int i = 1; i <= m.iterations; ++i)
            expected += "RUN " + std::to_string(i) + ": PASSED\n";
        EXPECT_EQ(out, expected) << name;
        EXPECT_EQ(err, "") << name;
        // 1 is the verdict of a runner whose iterations all passed.
        EXPECT_EQ(verdict, 1) << name;

        // Two draws per lane, for each of ten elements, in every iteration; a one-lane shape over
        // 10 iterations would use 200.
        const int draws = m.iterations * 10 * unionsuite::shapeInfo(m.shape).lanes * 2;
        std::srand(11);
        for (int i = 0; i < draws; ++i)
            std::rand();
        EXPECT_EQ(std::rand(), next) << name << ": not " << draws << " draws";
    }
}

} // namespace
