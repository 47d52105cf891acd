// The multiply family: its kernel texts, its reference, its 2-ULP test and
// mismatch line as its test objects make them, and the fill and reference of
// the vector16 tests.
#include "add_family.h"
#include "host_arrays.h"
#include "multiply_family.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using unionsuite::MultiplyFamily;
using unionsuite::Shape;

// Seven shapes that the loops below walk through; with variants 1 to 6 they give the 42 members
// that are checked.
const Shape allShapes[] = {Shape::arrays,  Shape::scalar,  Shape::vector16, Shape::vector2,
                           Shape::vector3, Shape::vector4, Shape::vector8};

// sameFloat accepts any NaN against any NaN, so the payload of this quiet NaN never decides a row.
const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

using unionsuite_test::floatOf;
using unionsuite_test::patternOf;

// Lines without their line feeds and trailing blanks.
std::vector<std::string> trimmedLines(const std::string& text) {
    // Only text ended by a line feed becomes a line, so anything after the last '\n' is dropped.
    std::vector<std::string> lines;
    std::string::size_type start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        std::string line = text.substr(start, end - start);
        // On an all-blank line, find_last_not_of gives npos, and npos + 1 wraps to 0, so erase(0)
        // leaves the line empty rather than failing.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Each multiply text is the addition text of the same member with the kernel
// named `multiply` and the sum made a product; the padding is the same.
TEST(MultiplyKernel, EveryMemberIsTheAdditionTemplateWithItsNameAndOperator) {
    // Builds each member's expected text from the addition text by changing the nine characters
    // "void sum(" into "void multiply(" and the three characters " + " before "b[tid]" into " * ".
    // Only the first occurrence of each is changed, so every other character must already match
    // the addition text. If either string is missing, find gives npos and replace throws
    // out_of_range.
    for (Shape shape : allShapes)
        for (int variant = 1; variant <= 6; ++variant) {
            std::string text =
                unionsuite::familyKernelSource<unionsuite::AddFamily>(shape, variant);
            text.replace(text.find("void sum("), 9, "void multiply(");
            text.replace(text.find(" + b[tid]"), 3, " * ");
            EXPECT_EQ(unionsuite::familyKernelSource<MultiplyFamily>(shape, variant), text)
                << unionsuite::shapeInfo(shape).word << " variant " << variant;
        }
    // Absolute sizes, trailing blanks included, catch a change that alters the addition and
    // multiply texts alike, which the comparison above would let pass.
    EXPECT_EQ(unionsuite::familyKernelSource<MultiplyFamily>(Shape::arrays, 1).size(), 4733u);
    EXPECT_EQ(unionsuite::familyKernelSource<MultiplyFamily>(Shape::scalar, 2).size(), 5243u);
}

// Variant 3 on vector4 puts short4 in the integer fields and converts a with convert_float4.
// Trailing blanks are stripped first, so this pins content and line count but not padding.
TEST(MultiplyKernel, Vector4ShortLineByLine) {
    const std::vector<std::string> expected = {
        "#ifndef _TYPES6_H_",
        "#define _TYPES6_H_",
        "",
        "#ifdef __OPENCL_VERSION__",
        "#define ALIGNED_STRUCT(structureType, alignBytes) structureType __attribute__ "
        "((aligned(alignBytes)))",
        "#else // __OPENCL_VERSION__",
        "#define ALIGNED_STRUCT(structureType, alignBytes) __declspec(align(alignBytes)) "
        "structureType",
        "#endif // __OPENCL_VERSION__",
        "",
        "ALIGNED_STRUCT(union, 32) InputA {",
        "    short4 a;",
        "    float4 h;",
        "};",
        "",
        "ALIGNED_STRUCT(union, 32) InputB {",
        "    short4 k;",
        "    float4 b;",
        "};",
        "",
        "ALIGNED_STRUCT(union, 32) Result {",
        "    short4 z;",
        "    float4 r;",
        "};",
        "",
        "#endif // _TYPES_H_",
        "__kernel void multiply(__global const union InputA* a, __global const union InputB* b, "
        "__global union Result* c, int iNumElements)",
        "{",
        "    // get index into global data array",
        "    int tid = get_global_id(0);",
        "",
        "    // bound check (equivalent to the limit on a 'for' loop for standard/serial C code",
        "",
        "",
        "        c[tid].r = convert_float4(a[tid].a) * b[tid].b;",
        "",
        "}",
    };
    // The closing "}" appears only if the text ends with a line feed, since trimmedLines drops an
    // unterminated last line.
    EXPECT_EQ(trimmedLines(unionsuite::familyKernelSource<MultiplyFamily>(Shape::vector4, 3)),
              expected);
}

TEST(MultiplyKernel, BodiesOfTheArraysScalarAndVector16Shapes) {
    const std::vector<std::string> arrays =
        trimmedLines(unionsuite::familyKernelSource<MultiplyFamily>(Shape::arrays, 6));
    // Index 10 is the eleventh line, which holds the uchar array of InputA for variant 6.
    EXPECT_EQ(arrays.at(10), "    uchar a[4];");
    // Everything from index 32 to the end must be exactly these four lines, so nothing may follow
    // the closing brace.
    EXPECT_EQ(std::vector<std::string>(arrays.begin() + 32, arrays.end()),
              (std::vector<std::string>{
                  "    for (int i = 0; i < sizeof(c[tid].r) / sizeof(c[tid].r[0]); ++i) {",
                  "        c[tid].r[i] = a[tid].a[i] * b[tid].b[i];", "    }", "}"}));
    const std::vector<std::string> scalar =
        trimmedLines(unionsuite::familyKernelSource<MultiplyFamily>(Shape::scalar, 2));
    // Scalar variant 2 is 42 lines long, so its statement sits at index 39 rather than at the
    // position used by the vector4 text.
    ASSERT_EQ(scalar.size(), 42u);
    EXPECT_EQ(scalar[0], "#ifndef _TYPES4_H_");
    EXPECT_EQ(scalar[39], "        c[tid].r = a[tid].a * b[tid].b;");
    const std::vector<std::string> vector16 =
        trimmedLines(unionsuite::familyKernelSource<MultiplyFamily>(Shape::vector16, 5));
    // Variant 5 puts char16 in InputB beside float16, and the statement converts a with
    // convert_float16.
    EXPECT_EQ(vector16.at(15), "    char16 k;");
    EXPECT_EQ(vector16.at(16), "    float16 b;");
    EXPECT_EQ(vector16.at(33), "        c[tid].r = convert_float16(a[tid].a) * b[tid].b;");
}

TEST(MultiplyBanner, TheArraysTestsEndInTwoFullStops) {
    // Arrays members end their banner in two dots and every other shape in three; all 42 members
    // are checked.
    for (Shape shape : allShapes)
        for (int variant = 1; variant <= 6; ++variant)
            EXPECT_STREQ(MultiplyFamily::bannerDots(shape, variant),
                         shape == Shape::arrays ? ".." : "...");
}

// Bit for bit, so that the sign of a zero counts; any NaN matches a NaN.
bool sameFloat(float a, float b) {
    // patternOf compares bits, so +0 and -0 differ here, while two NaNs match whatever their bits.
    return (std::isnan(a) && std::isnan(b)) || patternOf(a) == patternOf(b);
}

// tiny = 2^-140 is below FLT_MIN (2^-126), so it is a denormal. With flushing on and a non-scalar
// shape, y becomes +0: 3 * +0 gives +0, and -3 * +0 gives -0. The last row gives about 2.85e18,
// which is still finite.
TEST(MultiplyReference, XTimesYWithYFlushedOnlyOutsideScalarAndWithoutDeviceDenormals) {
    const float tiny = std::ldexp(1.0f, -140);
    const struct {
        const char* what;
        Shape shape;
        bool flush;
        float x, y, e;
    } rows[] = {
        {"denormal y flushed", Shape::arrays, true, 3, -tiny, 0.0f},
        {"flushed y keeps the sign of x", Shape::vector16, true, -3, tiny, -0.0f},
        {"negative zero y becomes +0", Shape::vector2, true, 5, -0.0f, 0.0f},
        {"denormal y kept by a device with denormals", Shape::arrays, false, 3, -tiny, -3 * tiny},
        {"scalar y is never flushed", Shape::scalar, true, 3, tiny, 3 * tiny},
        {"the smallest normal passes", Shape::vector8, true, 2, FLT_MIN, 2 * FLT_MIN},
        {"NaN y", Shape::vector4, true, 7, nan, nan},
        {"zero times infinity", Shape::vector3, true, 0, inf, nan},
        {"infinite y", Shape::arrays, true, -2, inf, -inf},
        {"largest products of the int variants", Shape::scalar, true, 1325400064.0f, 2147483648.0f,
         1325400064.0f * 2147483648.0f},
    };
    for (const auto& row : rows) {
        // The flush setting is global state, so each row sets it before asking for its product.
        unionsuite::setReferenceFlushesDenormals(row.flush);
        // Element and lane are 0; only the shape, x and y feed the product.
        const float e = MultiplyFamily::expected({row.shape, 0, 0, row.x, row.y});
        EXPECT_TRUE(sameFloat(e, row.e)) << row.what << ": " << e;
    }
    // Put back to true so the setting of the last row does not carry into later tests.
    unionsuite::setReferenceFlushesDenormals(true);
}

// 50331639 falls in a range where floats are 4 apart. It is 1 away from 50331640 and 3 away from
// 50331636, so round-to-nearest gives 50331640 and toward-zero gives 50331636. The volatile
// operands keep the product from being folded at compile time in the default mode.
TEST(MultiplyReference, MultipliesInTheHostRoundingMode) {
    // 3 * 16777213 = 50331639 lies between the floats 50331636 and 50331640.
    volatile float x = 3.0f, y = 16777213.0f;
    EXPECT_EQ(MultiplyFamily::expected({Shape::scalar, 0, 0, x, y}), 50331640.0f);
    std::fesetround(FE_TOWARDZERO);
    volatile float truncated = MultiplyFamily::expected({Shape::scalar, 0, 0, x, y});
    // The mode is restored before the check, so a failure cannot leave toward-zero rounding in
    // force for later tests.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(truncated, 50331636.0f);
}

// A multiply test object for one shape and variant, wrapped in host arrays that tests fill
// directly; the variant defaults to 1.
template <Shape S, int V = 1>
using MultiplyCase = unionsuite_test::HostArrays<unionsuite::UnionTest<MultiplyFamily, S, V>>;

// Within two steps either side the value passes, and three steps fail. The line is "  c:<e>
// ocl:<o>\n" at the stream's default six significant digits, so 1.5 and its three-step neighbour
// both print as 1.5. A NaN or infinite device value fails against a finite expected value. A NaN
// or -inf expected value passes, and inf passes against FLT_MAX, one step above it.
TEST(MultiplyCompare, TwoUnitsEitherSideAndTheDecidedSignAndNaNRules) {
    const float denormMin = std::ldexp(1.0f, -149);
    const struct {
        float e, o;
        const char* line;
    } rows[] = {
        {1.5f, unionsuite::ulpStep(1.5f, 2), ""},
        {1.5f, unionsuite::ulpStep(1.5f, -2), ""},
        {1.5f, unionsuite::ulpStep(1.5f, 3), "  c:1.5 ocl:1.5\n"},
        {2.24692e18f, unionsuite::ulpStep(2.24692e18f, -3), "  c:2.24692e+18 ocl:2.24692e+18\n"},
        {-5.0f, unionsuite::ulpStep(-5.0f, 2), ""},
        {-5.0f, 5.0f, "  c:-5 ocl:5\n"},
        {0.0f, -2 * denormMin, ""},
        {0.0f, 3 * denormMin, "  c:0 ocl:4.2039e-45\n"},
        {-0.0f, -1.75999e-35f, "  c:-0 ocl:-1.75999e-35\n"},
        {7.0f, nan, "  c:7 ocl:nan\n"},
        {7.0f, inf, "  c:7 ocl:inf\n"},
        {nan, 7.0f, ""},
        {-inf, 7.0f, ""},
        {FLT_MAX, inf, ""},
    };
    for (const auto& row : rows) {
        MultiplyCase<Shape::scalar> c;
        // Element 6 gets the expected and device values in lane 0; a scalar has only that lane.
        c.set(6, {row.e}, {row.o});
        EXPECT_EQ(c.compare(), row.line) << row.e << " " << row.o;
    }
}

TEST(MultiplyCompare, FirstFailingLaneOnlyThenNothingMore) {
    MultiplyCase<Shape::arrays> arrays;
    // Lanes 2 and 3 of element 0 and lane 0 of element 4 all differ, but only lane 2, the first
    // failure, is reported.
    arrays.set(0, {0, 0, 10, 20}, {0, 0, 12, 99});
    arrays.set(4, {30}, {0});
    EXPECT_EQ(arrays.compare(), "  c:10 ocl:12\n");

    MultiplyCase<Shape::vector16, 4> vector16;
    // Element 3, lane 5: 65535 and 65536 are 256 steps apart, so the first mismatch is there, and
    // lane 6 and element 9 go unreported.
    vector16.set(3, {0, 0, 0, 0, 0, 65535, 1}, {0, 0, 0, 0, 0, 65536, 2});
    vector16.set(9, {1}, {2});
    EXPECT_EQ(vector16.compare(), "  c:65535 ocl:65536\n");

    MultiplyCase<Shape::vector3> vector3;
    vector3.set(2, {0, 0, 0, 1}, {0, 0, 0, 2}); // lane 3 of a vector3 is never compared
    EXPECT_EQ(vector3.compare(), "");
}

// The Part's table of what the vector16 fill leaves in element 0, per lane
// width, from the draws d (d[0] is the element's first draw).
struct Vector16Lanes {
    // Expected integer input x and float input y for each of the 16 lanes of element 0.
    float x[16], y[16];
};

// Draw 4l + k belongs to lane l. By default y[l] is draw 4l+3 as a float, and x stays 0 for
// variants other than 1, 3 and 6. Variant 1 reads the float pattern of draw 4l+1 as an int32.
// Variants 3 and 6 take x from the low 16 or 8 bits of draw 4l (lane 0 from draw 1's float
// pattern), and overwrite y lanes 0 to 7 or 0 to 3 with floats built from those bits of draws
// 4j+2. For example, variant 3's y[1] is low16(d[14]) << 16 | low16(d[10]).
Vector16Lanes vector16Lanes(int variant, const std::vector<int>& d) {
    Vector16Lanes lanes{};
    const auto low = [&](int draw, int bits) {
        // Keeps the low `bits` bits of a draw; widths of 8 and 16 keep the shift in range.
        return std::uint32_t(d[draw]) & ((1u << bits) - 1);
    };
    const auto floatPattern = [&](int draw) { return patternOf(static_cast<float>(d[draw])); };
    for (int l = 0; l < 16; ++l)
        lanes.y[l] = static_cast<float>(d[4 * l + 3]);
    switch (variant) {
    case 1:
        for (int l = 0; l < 16; ++l)
            lanes.x[l] = static_cast<float>(std::int32_t(floatPattern(4 * l + 1)));
        break;
    case 3:
        lanes.x[0] = std::int16_t(floatPattern(1) & 0xFFFF);
        for (int l = 1; l < 16; ++l)
            lanes.x[l] = std::int16_t(low(4 * l, 16));
        // Lane 0's low half comes from the float pattern of draw 3, not from draw 2, while its
        // high half follows the general rule, using draw 6.
        lanes.y[0] = floatOf(low(4 * 1 + 2, 16) << 16 | (floatPattern(3) & 0xFFFF));
        for (int m = 1; m < 8; ++m)
            lanes.y[m] = floatOf(low(4 * (2 * m + 1) + 2, 16) << 16 | low(4 * (2 * m) + 2, 16));
        break;
    case 6:
        lanes.x[0] = std::uint8_t(floatPattern(1) & 0xFF);
        for (int l = 1; l < 16; ++l)
            lanes.x[l] = std::uint8_t(low(4 * l, 8));
        // Four bytes, high to low from draws 14, 10, 6 and the float pattern of draw 3.
        lanes.y[0] = floatOf(low(4 * 3 + 2, 8) << 24 | low(4 * 2 + 2, 8) << 16 |
                             low(4 * 1 + 2, 8) << 8 | (floatPattern(3) & 0xFF));
        for (int m = 1; m < 4; ++m)
            lanes.y[m] =
                floatOf(low(4 * (4 * m + 3) + 2, 8) << 24 | low(4 * (4 * m + 2) + 2, 8) << 16 |
                        low(4 * (4 * m + 1) + 2, 8) << 8 | low(4 * (4 * m) + 2, 8));
        break;
    }
    return lanes;
}

// Records 641 draws from the seed, then reseeds so that fillInputs consumes the same sequence from
// its start.
template <int V> void expectVector16FillAndReference(unsigned seed) {
    MultiplyCase<Shape::vector16, V> c;
    std::srand(seed);
    std::vector<int> draws(641);
    for (int& draw : draws)
        draw = std::rand();
    std::srand(seed);
    c.test.fillInputs();
    // The 641st draw follows only if fillInputs used exactly 640: 64 per element for ten elements.
    EXPECT_EQ(std::rand(), draws[640]) << "64 draws an element, ten elements";
    // With flushing off, denormal y values built from raw bits keep their value, so the plain
    // product lanes.x * lanes.y is the reference.
    unionsuite::setReferenceFlushesDenormals(false);
    c.test.computeExpected();

    const Vector16Lanes lanes = vector16Lanes(V, draws);
    const unionsuite::ElementType type = unionsuite::elementType(V);
    for (int l = 0; l < 16; ++l) {
        // Reads lane l of element 0 as the integer type that the variant selects, converted to
        // float.
        EXPECT_EQ(unionsuite::intLaneAsFloat(c.test.inputA[0].bytes, type, l), lanes.x[l])
            << "variant " << V << " lane " << l;
        EXPECT_TRUE(sameFloat(unionsuite::floatLane(c.test.inputB[0].bytes, l), lanes.y[l]))
            << "variant " << V << " lane " << l;
        EXPECT_TRUE(
            sameFloat(unionsuite::floatLane(c.test.expected[0].bytes, l), lanes.x[l] * lanes.y[l]))
            << "variant " << V << " lane " << l;
    }
    unionsuite::setReferenceFlushesDenormals(true);
}

TEST(MultiplyVector16, FillInputsLeavesThePartsLanesAndComputeExpectedMultipliesThem) {
    // Variants 1, 3 and 6 are the only ones the lane table knows, each tried from its own seed.
    expectVector16FillAndReference<1>(3);
    expectVector16FillAndReference<3>(5);
    expectVector16FillAndReference<6>(9);
}

} // namespace
