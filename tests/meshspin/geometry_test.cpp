// Distance, bounding sphere and box, the random dot map, and the assertion
// reports that stop the process on wrong use of the library.
#include "fens_geometry.h"
#include "fens_program.h"
#include "fens_texture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

TEST(Geometry, Distance) {
    // sqrt(1 + 4 + 4) = 3.
    EXPECT_FLOAT_EQ(FENS_Func_Distance(0, 0, 0, 1, 2, 2), 3.0f);
    EXPECT_FLOAT_EQ(FENS_Func_Distance(1, 1, 1, 1, 1, 1), 0.0f);
}

TEST(Geometry, BoundingSphere) {
    // Two vertices: the centre is their midpoint (0, 0, 5) and the radius is 1, half their
    // distance of 2.
    const float twoPoints[] = {0, 0, 4, 0, 0, 6};
    float x = -1, y = -1, z = -1, radius = -1;
    FENS_Func_BoundingSphere(twoPoints, 6, &x, &y, &z, &radius);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FLOAT_EQ(z, 5);
    EXPECT_FLOAT_EQ(radius, 1);

    // A trailing partial vertex is not a vertex.
    const float corners[] = {-1, -1, -1, 1, 1, 1, 9, 9};
    // Count 8 holds two whole vertices and the trailing 9, 9 is dropped: centre 0 and radius sqrt
    // 3, the distance to either corner.
    FENS_Func_BoundingSphere(corners, 8, &x, &y, &z, &radius);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(radius, std::sqrt(3.0f));

    // Count 2 holds no whole vertex, so the centre is 0 / 0, NaN, and the radius stays 0.
    FENS_Func_BoundingSphere(corners, 2, &x, &y, &z, &radius);
    EXPECT_TRUE(std::isnan(x) && std::isnan(y) && std::isnan(z));
    EXPECT_EQ(radius, 0);

    // A negative count of whole vertices: the centre is 0 / n, that is -0.
    radius = -1;
    FENS_Func_BoundingSphere(corners, -3, &x, &y, &z, &radius);
    for (float coordinate : {x, y, z})
        EXPECT_TRUE(coordinate == 0 && std::signbit(coordinate)) << coordinate;
    // radius was set to -1 before the call, so 0 shows it was written.
    EXPECT_EQ(radius, 0);
}

TEST(Geometry, BoundingBoxAlwaysHoldsTheOrigin) {
    const float vertices[] = {1, 2, 3, -4, 5, 1};
    float box[6];
    const auto run = [&](int count) {
        // 99 marks outputs the call did not write.
        std::fill(box, box + 6, 99.0f);
        FENS_Func_BoundingBox(vertices, count, &box[0], &box[1], &box[2], &box[3], &box[4],
                              &box[5]);
    };
    // Output order is largest x, y, z, then smallest x, y, z. One vertex (1, 2, 3): the origin
    // supplies the smallest values 0, 0, 0.
    run(3);
    EXPECT_EQ(std::vector<float>(box, box + 6), (std::vector<float>{1, 2, 3, 0, 0, 0}));
    // Two vertices: largest (1, 5, 3), smallest (-4, 0, 0), where y and z reach down only to the
    // origin's 0.
    run(6);
    EXPECT_EQ(std::vector<float>(box, box + 6), (std::vector<float>{1, 5, 3, -4, 0, 0}));
    // Count 2 holds no whole vertex, leaving only the origin, so all six outputs are 0.
    run(2);
    EXPECT_EQ(std::vector<float>(box, box + 6), (std::vector<float>(6, 0)));
}

// The bytes set in an 8 x 8 map for one point with DotSize 2: the 2 x 2
// square ending at the point and the one starting at it, wrapping around.
std::set<int> dotBytes(int seed, int dotSize) {
    std::srand(static_cast<unsigned>(seed));
    // Reseeding with the same seed gives the first two rand values, which the test takes as the
    // point's x and y; the sets match only if the library draws its point that way.
    const int x = std::rand() % 8, y = std::rand() % 8;
    // The point itself, so DotSize 0 still sets exactly one byte.
    std::set<int> bytes = {x + 8 * y};
    for (int d = 0; d < dotSize; ++d)
        for (int e = 0; e < dotSize; ++e) {
            // Adding 8 before % keeps the index non-negative: x = 0 and d = 1 wrap to 7.
            bytes.insert((x - d + 8) % 8 + 8 * ((y - e + 8) % 8));
            bytes.insert((x + d) % 8 + 8 * ((y + e) % 8));
        }
    return bytes;
}

TEST(RandomMap, DotsAreSquaresAroundTheirPoint) {
    for (int seed : {1, 2, 3, 17, 42, 1000}) {
        for (uint32_t dotSize : {0u, 2u}) {
            unsigned char* map = FENS_Func_MakeRandAlphaRect(seed, 8, 1, dotSize);
            ASSERT_NE(map, nullptr);
            std::set<int> set;
            for (int i = 0; i < 64; ++i) {
                EXPECT_TRUE(map[i] == 0 || map[i] == 255);
                if (map[i] == 255)
                    set.insert(i);
            }
            EXPECT_EQ(set, dotBytes(seed, static_cast<int>(dotSize)))
                << "seed " << seed << ", dot size " << dotSize;
            // DotSize 2 gives two 2 x 2 squares that share only the point: 4 + 4 - 1 = 7 bytes.
            EXPECT_EQ(set.size(), dotSize == 0 ? 1u : 7u);
            std::free(map);
        }
    }
}

TEST(RandomMap, SameSeedSameMap) {
    unsigned char* a = FENS_Func_MakeRandAlphaRect(7, 33, 40, 3);
    unsigned char* b = FENS_Func_MakeRandAlphaRect(7, 33, 40, 3);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // The map is Size x Size, 33 * 33 bytes, whatever the third argument.
    EXPECT_EQ(std::vector<unsigned char>(a, a + 33 * 33),
              std::vector<unsigned char>(b, b + 33 * 33));
    std::free(a);
    std::free(b);
}

TEST(RandomMap, SizeThatCannotBeHeldIsReported) {
    // A non-null start value, so the nullptr afterwards shows the call returned it.
    unsigned char* map = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(
        meshtest::captureStdout([&] { map = FENS_Func_MakeRandAlphaRect(1, 0x7FFFFFFFu, 1, 0); }),
        "FENS_Func_MakeRandAlphaRect : out-of-memory\n");
    EXPECT_EQ(map, nullptr);
}

// "program: fen_sample_common:LINE: FUNCTION: Assertion `EXPRESSION' failed."
std::string assertion(int line, const char* function, const char* expression) {
    // literalRegex makes the backquote, quotes and operators match as plain text in EXPECT_DEATH's
    // pattern.
    return meshtest::literalRegex("fen_sample_common:" + std::to_string(line) + ": " + function +
                                  ": Assertion `" + expression + "' failed.");
}

TEST(AssertionDeathTest, WrongUseStopsTheProcess) {
    FENS_AttributeDesc attribute{};
    FENS_UniformDesc uniform{};
    const char* randArgs = "Size >= 1 && WhiteDensity >= 1 && Size <= RAND_MAX";
    // Size 0 breaks Size >= 1.
    EXPECT_DEATH(FENS_Func_MakeRandAlphaRect(1, 0, 1, 0),
                 assertion(2057, "FENS_Func_MakeRandAlphaRect", randArgs));
    // WhiteDensity 0 breaks WhiteDensity >= 1.
    EXPECT_DEATH(FENS_Func_MakeRandAlphaRect(1, 8, 0, 0),
                 assertion(2057, "FENS_Func_MakeRandAlphaRect", randArgs));
    EXPECT_DEATH(FENS_Func_MakeRandAlphaRect(1, 0x80000000u, 1, 0),
                 assertion(2057, "FENS_Func_MakeRandAlphaRect", randArgs));
    // No table exists yet, since nothing in this process has called FENS_Func_LocationManagerInit.
    EXPECT_DEATH(FENS_Func_LocationAcquire(),
                 assertion(1617, "FENS_Func_LocationAcquire",
                           "_FENS_LocationResourceCount >= 1 && _FENS_LocationResource != NULL"));
    // Program name 0 fails the assertion on Program in each of the three program functions.
    EXPECT_DEATH(FENS_Func_Program_PresetAttributesLocations(0, &attribute, 1),
                 assertion(1678, "FENS_Func_Program_PresetAttributesLocations", "Program"));
    EXPECT_DEATH(
        FENS_Func_Program_QueryActiveAttributesCheckConsistent(0, &attribute, 1),
        assertion(1707, "FENS_Func_Program_QueryActiveAttributesCheckConsistent", "Program"));
    EXPECT_DEATH(FENS_Func_Program_ValidateUniformsGetLocations(0, &uniform, 1),
                 assertion(1957, "FENS_Func_Program_ValidateUniformsGetLocations", "Program"));
}

} // namespace
