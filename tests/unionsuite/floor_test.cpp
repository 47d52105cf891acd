// The floor family: its kernel texts, what its fill and reference leave in
// the expected lanes (the worked examples), its comparisons and mismatch
// lines.
#include "floor_family.h"
#include "host_arrays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using unionsuite::FloorFamily;
using unionsuite::Shape;

const float nan = std::numeric_limits<float>::quiet_NaN();

// A floor test object of one member with its host arrays, all lanes zero.
template <Shape S, int V = 1> struct FloorMember : unionsuite_test::FamilyCase<FloorFamily, S, V> {
    std::vector<float> expectedLanes(int element) const {
        std::vector<float> lanes;
        for (int k = 0; k < unionsuite::shapeInfo(S).lanes; ++k)
            lanes.push_back(unionsuite::floatLane(this->test.expected[element].bytes, k));
        return lanes;
    }
};

// ---- Kernel texts ----

std::string padded(const std::string& content, int blanks) {
    return content + std::string(blanks, ' ') + "\n";
}

// Lines 26 to 36 of a floor text: the kernel line, the preamble, the body
// (each body line ends at column 130 like the lines around it; vector16's
// statement one column later, as the counts are fixed) and the closing line.
std::string floorTail(Shape shape) {
    const bool vector = unionsuite::shapeInfo(shape).vector;
    std::string tail = std::string("__kernel void _floor(__global const union InputA* a,") +
                       (vector ? "" : " ") + "__global union Result* c, int iNumElements)\n";
    tail +=
        padded("{", 129) + padded("    // get index into global data array", 91) +
        padded("    int tid = get_global_id(0);", 99) + padded("", 130) +
        padded("    // bound check (equivalent to the limit on a 'for' loop for standard/serial "
               "C code",
               44) +
        padded("", 130);
    if (shape == Shape::arrays)
        tail +=
            padded("    for (int i = 0; i < sizeof(c[tid].r) / sizeof(c[tid].r[0]); ++i) {", 60) +
            padded("        c[tid].r[i] = floor(convert_float(a[tid].a[i]));", 74) +
            padded("    }", 125);
    else if (shape == Shape::scalar)
        tail += padded("", 130) + padded("        c[tid].r = floor(convert_float(a[tid].a));", 80) +
                padded("", 130);
    else
        tail += padded("", 130) +
                padded("        c[tid].r = floor(convert_float" +
                           std::string(unionsuite::shapeInfo(shape).width) + "(a[tid].a));",
                       79) +
                padded("", 130);
    return tail + padded("}", 129);
}

TEST(FloorKernel, EveryMemberEndsWithTheFloorKernel) {
    for (int s = 0; s < 7; ++s)
        for (int variant = 1; variant <= 6; ++variant) {
            const Shape shape = static_cast<Shape>(s);
            const std::string text = unionsuite::familyKernelSource<FloorFamily>(shape, variant);
            const std::string tail = floorTail(shape);
            ASSERT_GT(text.size(), tail.size());
            EXPECT_EQ(text.substr(text.size() - tail.size()), tail)
                << unionsuite::shapeInfo(shape).word << " variant " << variant;
        }
}

// Our own figures (the padding of the body is ours): variant 1 of each
// shape; the other variants grow by three characters per character of the
// type word beyond "int".
TEST(FloorKernel, LengthsOfEveryMember) {
    const std::size_t variant1[] = {4698, 4682, 4694, 4687, 4687, 4687, 4687}; // driver's order
    const std::size_t growth[] = {0, 3, 6, 9, 3, 6};
    for (int s = 0; s < 7; ++s)
        for (int variant = 1; variant <= 6; ++variant) {
            const Shape shape = static_cast<Shape>(s);
            const std::size_t expected =
                shape == Shape::scalar && variant == 2 ? 5207 : variant1[s] + growth[variant - 1];
            EXPECT_EQ(unionsuite::familyKernelSource<FloorFamily>(shape, variant).size(), expected)
                << unionsuite::shapeInfo(shape).word << " variant " << variant;
        }
}

// ---- Fill and reference ----

std::uint32_t patternOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Integer lane k of an element as the fill leaves it, from the element's
// draws (call n is calls[n - 1]): with 4-byte lanes the pattern of the
// float of call 2k + 2; narrower lanes keep the low bytes of the float
// pattern of call 2 (lane 0) or of the draw of call 2k + 1 (lanes 1 and up).
float laneAfterFill(const std::vector<int>& calls, int variant, int k) {
    const unionsuite::ElementType type = unionsuite::elementType(variant);
    if (type.width == 4) {
        const std::uint32_t bits = patternOf(static_cast<float>(calls[2 * k + 1]));
        return type.isSigned ? static_cast<float>(static_cast<std::int32_t>(bits))
                             : static_cast<float>(bits);
    }
    const std::uint32_t source =
        k == 0 ? patternOf(static_cast<float>(calls[1])) : static_cast<std::uint32_t>(calls[2 * k]);
    if (type.width == 2)
        return type.isSigned ? static_cast<float>(static_cast<std::int16_t>(source & 0xFFFF))
                             : static_cast<float>(source & 0xFFFF);
    return type.isSigned ? static_cast<float>(static_cast<std::int8_t>(source & 0xFF))
                         : static_cast<float>(source & 0xFF);
}

// One iteration's fill and reference from the unseeded sequence: two draws
// per lane, every element in turn, and each expected lane is the integer
// lane as float, with no floor.
template <Shape S, int V> void expectFillAndReference() {
    const int lanes = unionsuite::shapeInfo(S).lanes;
    const int perElement = 2 * lanes;
    std::srand(11);
    std::vector<int> calls;
    for (int i = 0; i <= 10 * perElement; ++i)
        calls.push_back(std::rand());

    FloorMember<S, V> member;
    std::srand(11);
    member.test.fillInputs();
    member.test.computeExpected();
    EXPECT_EQ(std::rand(), calls[10 * perElement]) << "draws of one iteration";
    for (int e = 0; e < 10; ++e) {
        const std::vector<int> element(calls.begin() + e * perElement,
                                       calls.begin() + (e + 1) * perElement);
        std::vector<float> lanesAfterFill;
        for (int k = 0; k < lanes; ++k)
            lanesAfterFill.push_back(laneAfterFill(element, V, k));
        EXPECT_EQ(member.expectedLanes(e), lanesAfterFill)
            << unionsuite::shapeInfo(S).word << " variant " << V << " element " << e;
    }
}

#define UNIONSUITE_EXPECT_FILL(op, Family, shape, variant)                                         \
    expectFillAndReference<Shape::shape, variant>();

TEST(FloorFill, TwoDrawsPerLaneAndTheLanesTheyLeave) {
    UNIONSUITE_MEMBERS(UNIONSUITE_EXPECT_FILL, floor, ~)
}

// The expected lanes of element 0 after a fill from scripted draws.
template <Shape S, int V> std::vector<float> expectedFrom(std::vector<int> draws) {
    draws.resize(2 * unionsuite::shapeInfo(S).lanes, 0);
    std::size_t next = 0;
    FloorMember<S, V> member;
    unionsuite::fillLanes(member.test.inputA[0].bytes, nullptr, member.test.elementBytes, 1, S,
                          unionsuite::elementType(V), [&] { return draws.at(next++); });
    member.test.numElements = 1;
    member.test.computeExpected();
    return member.expectedLanes(0);
}

template <Shape S> std::vector<std::vector<float>> perVariant(const std::vector<int>& draws) {
    return {expectedFrom<S, 1>(draws), expectedFrom<S, 2>(draws), expectedFrom<S, 3>(draws),
            expectedFrom<S, 4>(draws), expectedFrom<S, 5>(draws), expectedFrom<S, 6>(draws)};
}

const float patternOfOne = 1065353216.0f; // 0x3F800000 read as an integer

TEST(FloorFill, WorkedExamples) {
    // Call 2 gives 1 (its pattern's low 16 bits are zero), call 3 65535.
    EXPECT_EQ(perVariant<Shape::vector2>({7, 1, 65535, 9}),
              (std::vector<std::vector<float>>{{patternOfOne, static_cast<float>(patternOf(9.0f))},
                                               {patternOfOne, static_cast<float>(patternOf(9.0f))},
                                               {0, -1},
                                               {0, 65535},
                                               {0, -1},
                                               {0, 255}}));
    // And call 5 gives 258.
    const std::vector<std::vector<float>> vector3 =
        perVariant<Shape::vector3>({7, 1, 65535, 9, 258});
    EXPECT_EQ(vector3[2], (std::vector<float>{0, -1, 258}));
    EXPECT_EQ(vector3[3], (std::vector<float>{0, 65535, 258}));
    EXPECT_EQ(vector3[4], (std::vector<float>{0, -1, 2}));
    EXPECT_EQ(vector3[5], (std::vector<float>{0, 255, 2}));
    EXPECT_EQ(vector3[0][0], patternOfOne);
    EXPECT_EQ(vector3[1][0], patternOfOne);

    // Scalar: the first draw only advances the sequence; a second draw of 0
    // gives 0 in every variant, 1 gives the pattern of 1.0 in variants 1, 2.
    EXPECT_EQ(perVariant<Shape::scalar>({123, 0}),
              (std::vector<std::vector<float>>{{0}, {0}, {0}, {0}, {0}, {0}}));
    EXPECT_EQ(perVariant<Shape::scalar>({123, 1})[1], std::vector<float>{patternOfOne});
    // 2^23 + 0x8000 is the float pattern 0x4B008000; 2^23 + 0xFF is 0x4B0000FF.
    EXPECT_EQ(perVariant<Shape::scalar>({0, 8388608 + 0x8000}),
              (std::vector<std::vector<float>>{
                  {float(0x4B008000u)}, {float(0x4B008000u)}, {-32768}, {32768}, {0}, {0}}));
    EXPECT_EQ(perVariant<Shape::scalar>({0, 8388608 + 0xFF}),
              (std::vector<std::vector<float>>{
                  {float(0x4B0000FFu)}, {float(0x4B0000FFu)}, {255}, {255}, {-1}, {255}}));

    // Vector4 and vector8: lanes 1 and up keep the low bits of their own
    // integer draw; a float lane holding 1.0 gives the pattern of 1.0.
    const std::vector<std::vector<float>> vector4 =
        perVariant<Shape::vector4>({5, 1, 0x18000, 2, 0x1FF, 3, 0x7F, 4});
    EXPECT_EQ(vector4[0][0], patternOfOne);
    EXPECT_EQ(vector4[2], (std::vector<float>{0, -32768, 511, 127}));
    EXPECT_EQ(vector4[3], (std::vector<float>{0, 32768, 511, 127}));
    EXPECT_EQ(vector4[4], (std::vector<float>{0, 0, -1, 127}));
    EXPECT_EQ(vector4[5], (std::vector<float>{0, 0, 255, 127}));
    const std::vector<float> vector8 =
        expectedFrom<Shape::vector8, 5>({0, 1, 0xFF, 0, 0x80, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5});
    EXPECT_EQ(vector8, (std::vector<float>{0, -1, -128, 1, 2, 3, 4, 5}));

    // Arrays: variant 5 reads a lane byte of all ones as -1, variant 6 as 255.
    EXPECT_EQ((expectedFrom<Shape::arrays, 5>({0, 0, 0xFF})), (std::vector<float>{0, -1, 0, 0}));
    EXPECT_EQ((expectedFrom<Shape::arrays, 6>({0, 0, 0xFF})), (std::vector<float>{0, 255, 0, 0}));
}

// ---- Comparisons and mismatch lines ----

TEST(FloorExact, ArraysReportsTheFirstDifferingLaneWithTwoBlanks) {
    FloorMember<Shape::arrays> c;
    c.set(0, {1, 2, 3, 4}, {1, 2, 30, 40});
    c.set(6, {5, 5, 5, 5}, {0, 0, 0, 0});
    EXPECT_EQ(c.compare(), "  c:3 ocl:30\n");

    // Values 128 apart near 1.3e9 print alike and still differ.
    FloorMember<Shape::arrays> close;
    close.set(2, {0, 1322770048.0f, 0, 0}, {0, 1322770176.0f, 0, 0});
    EXPECT_EQ(close.compare(), "  c:1.32277e+09 ocl:1.32277e+09\n");
}

TEST(FloorExact, ScalarReportsTheFirstDifferingElement) {
    FloorMember<Shape::scalar> c;
    c.set(0, {0}, {-0.0f});
    c.set(9, {-19}, {-19});
    EXPECT_EQ(c.compare(), "");
    c.set(3, {patternOfOne}, {nan});
    c.set(4, {7}, {8});
    EXPECT_EQ(c.compare(), "  c:1.06535e+09 ocl:nan\n");
}

TEST(FloorAnyLane, OneEqualLaneSavesTheElement) {
    FloorMember<Shape::vector3> v3;
    v3.set(1, {1, 2, 3}, {9, 9, 3});
    v3.set(2, {1, 2, 3}, {nan, 2, nan});
    EXPECT_EQ(v3.compare(), "");

    std::vector<float> expected, lastEqual;
    for (int lane = 0; lane < 16; ++lane) {
        expected.push_back(static_cast<float>(lane));
        lastEqual.push_back(lane == 15 ? 15.0f : -1.0f);
    }
    FloorMember<Shape::vector16> v16;
    v16.set(0, expected, lastEqual);
    EXPECT_EQ(v16.compare(), "");
}

TEST(FloorAnyLane, AnElementWithEveryLaneDifferentShowsLane0) {
    FloorMember<Shape::vector4> v4;
    v4.set(4, {-19, 1, 2, 3}, {0, 0, 0, 0});
    v4.set(6, {5, 5, 5, 5}, {6, 6, 6, 6});
    EXPECT_EQ(v4.compare(), "c:-19 ocl:0\n");

    FloorMember<Shape::vector8> v8;
    v8.set(2, std::vector<float>(8, 3), std::vector<float>(8, nan));
    EXPECT_EQ(v8.compare(), "c:3 ocl:nan\n");

    FloorMember<Shape::vector2> v2;
    v2.set(0, {patternOfOne, 4}, {1065353344.0f, 5});
    EXPECT_EQ(v2.compare(), "c:1.06535e+09 ocl:1.06535e+09\n");
}

} // namespace
