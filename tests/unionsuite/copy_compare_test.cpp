// The copy family's comparisons as its test objects make them: the exact
// test on arrays and scalar, the any-lane test on the vector shapes, and
// the mismatch line they write.
#include "copy_family.h"
#include "host_arrays.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using unionsuite::Shape;

const float nan = std::numeric_limits<float>::quiet_NaN();

// A copy test object whose lanes are all zero (so every element matches)
// until a case sets some.
template <Shape S> using CopyCase = unionsuite_test::FamilyCase<unionsuite::CopyFamily, S, 1>;

TEST(CopyAnyLane, OneEqualLaneIsEnough) {
    const struct {
        std::vector<float> expected, device;
        const char* line;
    } rows[] = {
        {{3, 7}, {3, 8}, ""},
        {{3, 7}, {4, 7}, ""},
        {{3, 7}, {nan, 7}, ""},
        {{0, 7}, {-0.0f, 8}, ""},
        {{3, 7}, {4, 8}, "c:3 ocl:4\n"},
        {{3, 7}, {nan, nan}, "c:3 ocl:nan\n"},
    };
    for (const auto& row : rows) {
        CopyCase<Shape::vector2> c;
        c.set(4, row.expected, row.device);
        EXPECT_EQ(c.compare(), row.line);
    }
}

TEST(CopyAnyLane, Vector16ShowsLane0OfTheFirstFailingElement) {
    std::vector<float> expected, lastEqual, allDiffer;
    for (int lane = 0; lane < 16; ++lane) {
        expected.push_back(100.0f + lane);
        lastEqual.push_back(lane == 15 ? 115.0f : 0.5f);
        allDiffer.push_back(lane == 0 ? 1.0f : 999.0f);
    }
    CopyCase<Shape::vector16> c;
    c.set(1, expected, lastEqual);
    EXPECT_EQ(c.compare(), "");
    c.set(2, expected, allDiffer);
    c.set(5, expected, allDiffer);
    EXPECT_EQ(c.compare(), "c:100 ocl:1\n");
}

TEST(CopyExact, FirstDifferingLaneInElementOrder) {
    CopyCase<Shape::arrays> c;
    c.set(3, {1, 2, 3, 4}, {1, 2, 9, 8});
    c.set(7, {5, 5, 5, 5}, {0, 0, 0, 0});
    EXPECT_EQ(c.compare(), "c:3 ocl:9\n");

    CopyCase<Shape::scalar> scalar;
    scalar.set(0, {0.0f}, {-0.0f});
    EXPECT_EQ(scalar.compare(), "");
    scalar.set(9, {1073741824.0f}, {nan});
    EXPECT_EQ(scalar.compare(), "c:1.07374e+09 ocl:nan\n");
}

} // namespace
