// Mirrored and flipped copies of 32-bit images, and sizes that cannot be
// held.
#include "fens_bmp.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

TEST(Transform, MirrorsAndFlips) {
    // 3 x 2 pixels numbered 0..5, bottom row first.
    std::vector<unsigned char> source;
    // Every pixel holds its own number in all four bytes, so result[4 * i] names the source pixel
    // that landed at position i.
    for (unsigned char p = 0; p < 6; ++p)
        source.insert(source.end(), {p, p, p, p});
    const struct {
        int mirror, flip;
        std::vector<unsigned char> order;
    } cases[] = {
        {0, 0, {0, 1, 2, 3, 4, 5}}, {2, 0, {0, 1, 2, 3, 4, 5}}, {1, 0, {2, 1, 0, 5, 4, 3}},
        {0, 1, {3, 4, 5, 0, 1, 2}}, {1, 1, {5, 4, 3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        unsigned char* result = FENS_Func_TransformBmp(source.data(), 3, 2, c.mirror, c.flip);
        ASSERT_NE(result, nullptr);
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(result[4 * i], c.order[i]) << "mirror " << c.mirror << " flip " << c.flip;
        std::free(result);
    }
    // The result is a new allocation, released with free, and the source keeps its bytes.
    EXPECT_EQ(source[0], 0) << "the source is left as it was";
}

TEST(Transform, RefusesSizesThatCannotBeHeld) {
    const unsigned char pixel[4] = {};
    // Negative sizes are refused, and so is INT_MAX x INT_MAX, whose four-byte pixels cannot be
    // held. Each returns null and prints the out-of-memory line to standard output.
    const struct { int width, height; } cases[] = {{-1, 1}, {1, -1}, {INT_MAX, INT_MAX}};
    for (const auto& c : cases) {
        unsigned char* result = nullptr;
        const std::string out = meshtest::captureStdout(
            [&] { result = FENS_Func_TransformBmp(pixel, c.width, c.height, 1, 1); });
        EXPECT_EQ(result, nullptr) << c.width << " x " << c.height;
        EXPECT_EQ(out, "FENS_Func_TransformBmp : out-of-memory\n") << c.width << " x " << c.height;
    }
}

} // namespace
