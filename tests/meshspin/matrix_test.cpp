// The matrix functions against hand-computed matrices (column-major, row r
// and column c at index 4c + r), within a float tolerance.
#include "fens_matrix.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Matrix = std::array<float, 16>;

// A matrix from its rows as one writes them down.
Matrix rows(const std::array<std::array<float, 4>, 4>& r) {
    Matrix m{};
    // Element (row, col) goes to index 4 * col + row, so the written rows read as the matrix; the
    // translation x at row 0, column 3 lands at index 12.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            m[4 * col + row] = r[row][col];
    return m;
}

const Matrix identity = rows({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});

// A failing element's flat index i is reported as row i % 4 and column i / 4; index 13, for
// example, is row 1, column 3.
void expectNear(const Matrix& actual, const Matrix& expected, const char* what,
                float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance)
            << what << ": row " << i % 4 << ", column " << i / 4;
}

// m x (x, y, z, 1).
std::array<float, 4> apply(const Matrix& m, float x, float y, float z) {
    std::array<float, 4> out{};
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    return out;
}

TEST(Matrix, BuildersWriteTheirMatrices) {
    Matrix ortho, frustum, look, loaded;
    // Any element a builder fails to write still holds 7 and fails the comparison.
    std::fill(ortho.begin(), ortho.end(), 7.0f); // every element is written
    frustum = look = loaded = ortho;
    MatrixLoadIdentity(loaded.data());
    MatrixOrtho(ortho.data(), -70, 70, -52.5f, 52.5f, 1, 300);
    MatrixFrustum(frustum.data(), -1, 3, -2, 2, 1, 10);
    const float eye[3] = {-0.5f, -0.5f, 150}, centre[3] = {0.5f, 0.5f, 0}, up[3] = {0, 1, 0};
    MatrixLookAt(eye, centre, up, look.data());

    expectNear(loaded, identity, "identity");
    // The expected ortho values for left -70, right 70, bottom -52.5, top 52.5, near 1, far 300
    // are 2 / 140 and 2 / 105 on the diagonal, then -2 / (300 - 1) = -2 / 299 and -(300 + 1) / 299
    // = -301 / 299 for depth. The x and y offsets are 0 because the volume is centred.
    expectNear(ortho,
               rows({{{2.0f / 140, 0, 0, 0},
                      {0, 2.0f / 105, 0, 0},
                      {0, 0, -2.0f / 299, -301.0f / 299},
                      {0, 0, 0, 1}}}),
               "ortho");
    // The expected frustum values for left -1, right 3, bottom -2, top 2, near 1, far 10 are 2n /
    // (r - l) = 2 / 4 = 0.5, (r + l) / (r - l) = 2 / 4 = 0.5, 2n / (t - b) = 0.5, -(f + n) / (f -
    // n) = -11 / 9 and -2fn / (f - n) = -20 / 9. The -1 in the last row copies -z into w.
    expectNear(
        frustum,
        rows(
            {{{0.5f, 0, 0.5f, 0}, {0, 0.5f, 0, 0}, {0, 0, -11.0f / 9, -20.0f / 9}, {0, 0, -1, 0}}}),
        "frustum");
    // The expected entries are written to seven decimals, so this comparison uses 2e-5 instead of
    // the default 1e-5.
    expectNear(look,
               rows({{{0.9999778f, 0, 0.0066665f, -0.4999889f},
                      {-0.0000444f, 0.9999778f, 0.0066662f, -0.4999667f},
                      {-0.0066664f, -0.0066664f, 0.9999556f, -150.0f},
                      {0, 0, 0, 1}}}),
               "look-at", 2e-5f);
}

TEST(Matrix, LookAtRowsAreOrthonormal) {
    Matrix m;
    const float eye[3] = {-0.5f, -0.5f, 150}, centre[3] = {0.5f, 0.5f, 0}, up[3] = {0, 1, 0};
    MatrixLookAt(eye, centre, up, m.data());
    // m[4 * c + a] is row a, column c, so this takes the dot product of rows a and b of the
    // upper-left 3 x 3 block. That product must be 1 for a row with itself and 0 for two different
    // rows.
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            float dot = 0;
            for (int c = 0; c < 3; ++c)
                dot += m[4 * c + a] * m[4 * c + b];
            EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-6f) << "rows " << a << " and " << b;
        }
    }
}

TEST(Matrix, OrthoMapsTheViewVolumeToTheUnitCube) {
    Matrix m;
    MatrixOrtho(m.data(), -70, 70, -52.5f, 52.5f, 1, 300);
    // These checks trace points through the ortho matrix. For depth, z = -1 gives (-2 / 299)(-1) -
    // 301 / 299 = -299 / 299 = -1. z = -300 gives 600 / 299 - 301 / 299 = 1. The near plane
    // therefore maps to -1 and the far plane to +1, and x = 70 and y = -52.5 map to the cube faces
    // 1 and -1.
    EXPECT_NEAR(apply(m, 70, 0, 0)[0], 1, 1e-6f);
    EXPECT_NEAR(apply(m, 0, -52.5f, 0)[1], -1, 1e-6f);
    EXPECT_NEAR(apply(m, 0, 0, -1)[2], -1, 1e-6f);
    EXPECT_NEAR(apply(m, 0, 0, -300)[2], 1, 1e-6f);
}

TEST(Matrix, ProductMayShareStorageWithAButNotWithB) {
    const Matrix a = rows({{{1, 2, 0, 0}, {0, 1, 0, 3}, {0, 0, 2, 0}, {1, 0, 0, 1}}});
    const Matrix b = rows({{{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 5}, {0, 0, 0, 1}}});
    // The expected product is a x b. Row 0 of a, (1, 2, 0, 0), against column 0 of b, (0, 1, 0,
    // 0), gives 2, and against column 1, (1, 0, 0, 0), gives 1.
    const Matrix ab = rows({{{2, 1, 0, 0}, {1, 0, 0, 3}, {0, 0, 2, 10}, {0, 1, 0, 1}}});
    Matrix product;
    MatrixMul4by4(product.data(), a.data(), b.data());
    expectNear(product, ab, "a x b");

    Matrix inPlace = a;
    // The product may be written over a itself and still come out as a x b.
    MatrixMul4by4(inPlace.data(), inPlace.data(), b.data());
    expectNear(inPlace, ab, "product in a");

    Matrix shared = b;
    // When the product shares storage with b, MatrixMul4by4 prints an error to standard output.
    // The matrix in b must then be left exactly as it was, hence the zero tolerance.
    const std::string out =
        meshtest::captureStdout([&] { MatrixMul4by4(shared.data(), a.data(), shared.data()); });
    EXPECT_EQ(out, "Error in MatrixMul4by4, product == b\n");
    expectNear(shared, b, "product in b left unchanged", 0);
}

TEST(Matrix, RotationsAboutAxes) {
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    // 57.29577951308232 is 180 / pi, so this angle in degrees equals 0.5 radians, and cos(0.5) and
    // sin(0.5) are the expected entries.
    const float degrees = 0.5f * 57.29577951308232f;
    const Matrix aboutZ = rows({{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
    const Matrix aboutMinusZ = rows({{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
    const Matrix aboutX = rows({{{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}, {0, 0, 0, 1}}});
    const Matrix aboutY = rows({{{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}, {0, 0, 0, 1}}});
    // Turning about (1, 1, 1) by 120 degrees takes x to y, y to z, z to x.
    const Matrix diagonal = rows({{{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}});
    // The axis lengths 2 and 3 are expected to give the same matrix as unit axes, and a reversed
    // axis gives the opposite turn. A zero axis or a zero angle leaves the identity.
    const struct {
        const char* what;
        float angle, x, y, z;
        Matrix expected;
    } cases[] = {
        {"90 about (0, 0, 1)", 90, 0, 0, 1, aboutZ},
        {"90 about (0, 0, 2)", 90, 0, 0, 2, aboutZ},
        {"90 about (0, 0, -1)", 90, 0, 0, -1, aboutMinusZ},
        {"about (0.00005, 0, 0)", degrees, 0.00005f, 0, 0, aboutX},
        {"about (0, 3, 0)", degrees, 0, 3, 0, aboutY},
        {"120 about (1, 1, 1)", 120, 1, 1, 1, diagonal},
        {"about (0.00005, 0.00005, 0): too short", 90, 0.00005f, 0.00005f, 0, identity},
        {"about (0, 0, 0)", 90, 0, 0, 0, identity},
        {"0 about (1, 2, 3)", 0, 1, 2, 3, identity},
        {"0 about (0, 1, 0)", 0, 0, 1, 0, identity},
    };
    for (const auto& t : cases) {
        // Each case starts from the identity, so the result is the rotation itself.
        Matrix m = identity;
        MatrixRotate(m.data(), t.angle, t.x, t.y, t.z);
        expectNear(m, t.expected, t.what);
    }
}

TEST(Matrix, RotateAndTranslateMultiplyFromTheRightTheirMultFormsFromTheLeft) {
    const Matrix translated = rows({{{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
    Matrix turnedThenMoved = translated, movedThenTurned = translated;
    // MatrixRotate multiplies from the right, so the translation column (1, 0, 0) stays as it was.
    // MatrixMultRotate multiplies from the left, so the turn also carries the translation to (0,
    // 1, 0).
    MatrixRotate(turnedThenMoved.data(), 90, 0, 0, 1);     // T x R
    MatrixMultRotate(movedThenTurned.data(), 90, 0, 0, 1); // R x T
    expectNear(turnedThenMoved, rows({{{0, -1, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}),
               "T x R");
    expectNear(movedThenTurned, rows({{{0, -1, 0, 0}, {1, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}}}),
               "R x T");

    Matrix m = movedThenTurned;
    // Multiplying from the right sends (2, 0, 0) through the turn to (0, 2, 0). Added to the
    // earlier (0, 1, 0), this gives the expected y offset of 3.
    MatrixTranslate(m.data(), 2, 0, 0); // m x T(2, 0, 0): the x axis now points along y
    expectNear(m, rows({{{0, -1, 0, 0}, {1, 0, 0, 3}, {0, 0, 1, 0}, {0, 0, 0, 1}}}),
               "translate after turn");

    Matrix back = identity;
    // One translation goes on the left and its opposite on the right. Translations commute, so the
    // two cancel to the identity.
    MatrixMultTranslate(back.data(), 3, -4, 5);
    MatrixTranslate(back.data(), -3, 4, -5);
    expectNear(back, identity, "translations cancel");
}

TEST(Matrix, MultFormsEqualTheBuiltMatrixTimesTheGivenOne) {
    const Matrix start = rows({{{1, 0, 0, 4}, {0, 2, 0, 0}, {0, 0, 1, -2}, {0, 0, 0, 1}}});
    const float eye[3] = {1, 2, 10}, centre[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    Matrix built, expected, m;

    MatrixOrtho(built.data(), -2, 2, -1, 1, 1, 9);
    // expected = built x start is formed with MatrixMul4by4; the Mult form must reach the same
    // result by putting the built matrix on the left of m.
    MatrixMul4by4(expected.data(), built.data(), start.data());
    m = start;
    MatrixMultOrtho(m.data(), -2, 2, -1, 1, 1, 9);
    expectNear(m, expected, "ortho");

    MatrixFrustum(built.data(), -2, 2, -1, 1, 1, 9);
    MatrixMul4by4(expected.data(), built.data(), start.data());
    m = start;
    MatrixMultFrustum(m.data(), -2, 2, -1, 1, 1, 9);
    expectNear(m, expected, "frustum");

    MatrixLookAt(eye, centre, up, built.data());
    MatrixMul4by4(expected.data(), built.data(), start.data());
    m = start;
    MatrixMultLookAt(eye, centre, up, m.data());
    expectNear(m, expected, "look-at");
}

TEST(Matrix, Transpose) {
    Matrix m = rows({{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}});
    // Transposing is exact, so the comparison uses a tolerance of 0.
    MatrixTranspose(m.data());
    expectNear(m, rows({{{1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}, {4, 8, 12, 16}}}),
               "transpose", 0);
}

TEST(Matrix, Invert) {
    // The inverse undoes the scale with 1/2, 1/4 and 2 and undoes the move with -S^-1 t. That
    // gives -4/2 = -2, 8/4 = 2 and -(1)(2) = -2 in the last column.
    const Matrix scaledMove = rows({{{2, 0, 0, 4}, {0, 4, 0, -8}, {0, 0, 0.5f, 1}, {0, 0, 0, 1}}});
    const Matrix permutation = rows({{{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}});
    Matrix inverse;
    EXPECT_EQ(MatrixInvert(scaledMove.data(), inverse.data()), 1);
    expectNear(inverse, rows({{{0.5f, 0, 0, -2}, {0, 0.25f, 0, 2}, {0, 0, 2, -2}, {0, 0, 0, 1}}}),
               "scale and move");

    // A zero on the diagonal exchanges groups; the inverse is the transpose.
    Matrix transposed = permutation;
    MatrixTranspose(transposed.data());
    EXPECT_EQ(MatrixInvert(permutation.data(), inverse.data()), 1);
    expectNear(inverse, transposed, "permutation");

    Matrix inPlace = scaledMove;
    // The source and the destination may be the same array. The inverse computed in place is
    // checked by multiplying it back against the original.
    EXPECT_EQ(MatrixInvert(inPlace.data(), inPlace.data()), 1);
    Matrix product;
    MatrixMul4by4(product.data(), inPlace.data(), scaledMove.data());
    expectNear(product, identity, "inverse in place times the matrix");

    const Matrix zero{};
    // A singular matrix makes MatrixInvert return 0.
    EXPECT_EQ(MatrixInvert(zero.data(), inverse.data()), 0);
}

} // namespace
