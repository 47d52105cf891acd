// The fill step: what the overlaid lanes hold once an element is filled
// (the published worked examples), and how many draws each test makes.
#include "add_family.h"
#include "copy_family.h"
#include "host_arrays.h"
#include "multiply_family.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using unionsuite::Shape;

// Draws from a fixed list, in order.
struct Draws {
    std::vector<int> values;
    std::size_t next = 0;
    int operator()() { return values.at(next++); }
};

using unionsuite_test::floatOf;
using unionsuite_test::patternOf;

TEST(Fill, AddVector2ShortOverlaysTheLanes) {
    // r1 to r8 in call order: A int 0, A float 0, B int 0, B float 0, then lane 1.
    const int r[] = {1000001, 2000003, 3000005, 4000007, 0x12345, 6000011, 0x7ABCD, 8000017};
    Draws draws{std::vector<int>(std::begin(r), std::end(r))};
    unsigned char a[32] = {}, b[32] = {};
    const unionsuite::ElementType type = unionsuite::elementType(3);
    unionsuite::fillLanes(a, b, 32, 1, Shape::vector2, type, std::ref(draws));
    EXPECT_EQ(draws.next, 8u);

    const std::uint16_t lowA = patternOf(2000003.0f) & 0xFFFF;
    EXPECT_EQ(unionsuite::intLaneAsFloat(a, type, 0), static_cast<float>(std::int16_t(lowA)));
    EXPECT_EQ(unionsuite::intLaneAsFloat(a, type, 1), static_cast<float>(0x2345));
    EXPECT_EQ(unionsuite::floatLane(a, 1), 6000011.0f);

    const std::uint32_t lowB = patternOf(4000007.0f) & 0xFFFF;
    const float y0 = floatOf(0xABCDu << 16 | lowB);
    EXPECT_EQ(patternOf(unionsuite::floatLane(b, 0)), patternOf(y0));
    EXPECT_LT(unionsuite::floatLane(b, 0), 0.0f); // the top half is a whole draw
    EXPECT_EQ(unionsuite::floatLane(b, 1), 8000017.0f);
}

TEST(Fill, CopyVector4LanesPerVariant) {
    // Per lane: integer draw, then float draw. Lane 0's float 1.0 has a
    // pattern whose low 16 bits are zero.
    const int r[] = {12345, 1, 65535, 777, 65536 + 7, 999, 128, 5};
    // With 32-bit lanes every integer lane is the pattern of its own float.
    const float pattern777 = static_cast<float>(patternOf(777.0f));
    const float pattern999 = static_cast<float>(patternOf(999.0f));
    const float pattern5 = static_cast<float>(patternOf(5.0f));
    const struct {
        int variant;
        float lanes[4];
    } rows[] = {
        {1, {1065353216.0f, pattern777, pattern999, pattern5}},
        {2, {1065353216.0f, pattern777, pattern999, pattern5}},
        {3, {0, -1, 7, 128}},
        {4, {0, 65535, 7, 128}},
        {5, {0, -1, 7, -128}},
        {6, {0, 255, 7, 128}},
    };
    for (const auto& row : rows) {
        Draws draws{std::vector<int>(std::begin(r), std::end(r))};
        unsigned char a[32] = {};
        const unionsuite::ElementType type = unionsuite::elementType(row.variant);
        unionsuite::fillLanes(a, nullptr, 32, 1, Shape::vector4, type, std::ref(draws));
        EXPECT_EQ(draws.next, 8u);
        for (int lane = 0; lane < 4; ++lane) {
            const float x = unionsuite::intLaneAsFloat(a, type, lane);
            EXPECT_EQ(x, row.lanes[lane]) << "variant " << row.variant << " lane " << lane;
        }
    }
}

TEST(Fill, HostRoundingGovernsTheFloatLanes) {
    std::fesetround(FE_TOWARDZERO);
    Draws draws{{0, 2147483647}};
    unsigned char a[32] = {};
    unionsuite::fillLanes(a, nullptr, 32, 1, Shape::scalar, unionsuite::elementType(1),
                          std::ref(draws));
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(unionsuite::floatLane(a, 0), 2147483520.0f);
}

// Draws one iteration of a member's fill makes, found by where it leaves the
// unseeded sequence.
template <class Test> int drawsPerIteration() {
    unionsuite_test::HostArrays<Test> c;
    std::srand(7);
    c.test.fillInputs();
    const int next = std::rand();
    std::srand(7);
    for (int draws = 0; draws < 100000; ++draws)
        if (std::rand() == next)
            return draws;
    return -1;
}

// Draws per iteration of each shape, in the driver's shape order.
template <class Family> std::vector<int> drawsPerShape() {
    using unionsuite::UnionTest;
    return {drawsPerIteration<UnionTest<Family, Shape::arrays, 1>>(),
            drawsPerIteration<UnionTest<Family, Shape::scalar, 2>>(),
            drawsPerIteration<UnionTest<Family, Shape::vector16, 3>>(),
            drawsPerIteration<UnionTest<Family, Shape::vector2, 4>>(),
            drawsPerIteration<UnionTest<Family, Shape::vector3, 5>>(),
            drawsPerIteration<UnionTest<Family, Shape::vector4, 6>>(),
            drawsPerIteration<UnionTest<Family, Shape::vector8, 1>>()};
}

int familyDraws(const std::vector<int>& perShape) {
    int sum = 0;
    for (int draws : perShape)
        sum += draws * 6 * 10; // six variants, ten iterations
    return sum;
}

TEST(Fill, AddDrawsFourPerLane) {
    const std::vector<int> draws = drawsPerShape<unionsuite::AddFamily>();
    EXPECT_EQ(draws, (std::vector<int>{160, 40, 640, 80, 120, 160, 320}));
    EXPECT_EQ(familyDraws(draws), 91200);
}

TEST(Fill, CopyDrawsTwoPerLane) {
    EXPECT_EQ(drawsPerShape<unionsuite::CopyFamily>(),
              (std::vector<int>{80, 20, 320, 40, 60, 80, 160}));
}

TEST(Fill, MultiplyDrawsFourPerLane) {
    EXPECT_EQ(drawsPerShape<unionsuite::MultiplyFamily>(),
              (std::vector<int>{160, 40, 640, 80, 120, 160, 320}));
}

} // namespace
