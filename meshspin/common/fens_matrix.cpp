// 4x4 matrix functions for OpenGL ES uniforms (column-major storage).
#include "fens_matrix.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Element in row r and column c.
float& at(float* m, int r, int c) {
    // Column-major indexing: the element in row 1, column 2 is m[9].
    return m[4 * c + r];
}
float at(const float* m, int r, int c) {
    return m[4 * c + r];
}

void normalise(float* v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

void cross(const float* a, const float* b, float* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// m = built x m, built made by one of the matrix functions on an identity.
template <typename Build> void multiplyFromLeft(float* m, Build build) {
    // built starts as identity because MatrixRotate and MatrixTranslate multiply into their
    // matrix, while the others overwrite all sixteen entries. m is copied because MatrixMul4by4
    // refuses a product that aliases its right operand.
    float built[16], copy[16];
    MatrixLoadIdentity(built);
    build(built);
    std::memcpy(copy, m, sizeof copy);
    MatrixMul4by4(m, built, copy);
}

} // namespace

void MatrixLoadIdentity(float* m) {
    std::memcpy(m, identity, sizeof identity);
}

void MatrixMul4by4(float* product, const float* a, const float* b) {
    // Aliasing b would overwrite entries still needed. In that case the call prints a message and
    // leaves product untouched.
    if (product == b) {
        std::printf("Error in MatrixMul4by4, product == b\n");
        return;
    }
    for (int r = 0; r < 4; ++r) {
        // Row r of the product reads only row r of a. Caching that row before it is overwritten is
        // what lets product be a.
        const float row[4] = {at(a, r, 0), at(a, r, 1), at(a, r, 2), at(a, r, 3)};
        for (int c = 0; c < 4; ++c) {
            at(product, r, c) = row[0] * at(b, 0, c) + row[1] * at(b, 1, c) + row[2] * at(b, 2, c) +
                                row[3] * at(b, 3, c);
        }
    }
}

void MatrixLookAt(const float* eye, const float* centre, const float* up, float* m) {
    // f points from centre back to eye. s = up x f and u = f x s form a right-handed basis, with u
    // orthogonal to f even when up is not.
    float f[3] = {eye[0] - centre[0], eye[1] - centre[1], eye[2] - centre[2]};
    normalise(f);
    float s[3], u[3];
    cross(up, f, s);
    normalise(s);
    cross(f, s, u);
    normalise(u);
    const float* rows[3] = {s, u, f};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            at(m, r, c) = rows[r][c];
        // The translation is minus each basis row dotted with eye, which moves the eye to the
        // origin.
        at(m, r, 3) = -dot(rows[r], eye);
        at(m, 3, r) = 0;
    }
    at(m, 3, 3) = 1;
}

void MatrixOrtho(float* m, float l, float r, float b, float t, float n, float f) {
    std::memset(m, 0, 16 * sizeof(float));
    // Maps [l, r] onto [-1, 1]. With l = 0 and r = 4, the scale is 0.5 and the offset is -1, so x
    // = 4 lands on 1. Depth is negated, so n and f are distances along -z.
    at(m, 0, 0) = 2 / (r - l);
    at(m, 1, 1) = 2 / (t - b);
    at(m, 2, 2) = -2 / (f - n);
    at(m, 0, 3) = -(r + l) / (r - l);
    at(m, 1, 3) = -(t + b) / (t - b);
    at(m, 2, 3) = -(f + n) / (f - n);
    at(m, 3, 3) = 1;
}

void MatrixFrustum(float* m, float l, float r, float b, float t, float n, float f) {
    std::memset(m, 0, 16 * sizeof(float));
    at(m, 0, 0) = 2 * n / (r - l);
    at(m, 1, 1) = 2 * n / (t - b);
    at(m, 0, 2) = (r + l) / (r - l);
    at(m, 1, 2) = (t + b) / (t - b);
    at(m, 2, 2) = -(f + n) / (f - n);
    // This entry gives w' = -z, and (3,3) stays 0 from the memset. With n = 1 and f = 3, (2,2) is
    // -2 and (2,3) is -3, so z = -1 maps to -1/1 = -1 and z = -3 maps to 3/3 = 1.
    at(m, 3, 2) = -1;
    at(m, 2, 3) = -2 * f * n / (f - n);
}

void MatrixRotate(float* m, float angle, float x, float y, float z) {
    // Converts degrees to radians by π/180.
    const double radians = angle * 0.017453292519943295;
    float s = static_cast<float>(std::sin(radians));
    const float c = static_cast<float>(std::cos(radians));
    float rotation[16];
    MatrixLoadIdentity(rotation);
    // An axis with exactly one non-zero component takes the coordinate-axis path. With no non-zero
    // component, the length test below returns and leaves m unchanged.
    const int nonzero = (x != 0) + (y != 0) + (z != 0);
    if (nonzero == 1) {
        // About a coordinate axis: the two other axes turn, in the sense of
        // the component's sign.
        const float component = x != 0 ? x : (y != 0 ? y : z);
        const int axis = x != 0 ? 0 : (y != 0 ? 1 : 2);
        // The other two axes are taken in cyclic order: for x they are y then z. Only the
        // component's sign matters, so (0, 5, 0) turns like (0, 1, 0).
        const int i = (axis + 1) % 3, j = (axis + 2) % 3;
        if (component < 0)
            s = -s;
        at(rotation, i, i) = c;
        at(rotation, i, j) = -s;
        at(rotation, j, i) = s;
        at(rotation, j, j) = c;
    } else {
        const float length = std::sqrt(x * x + y * y + z * z);
        // A near-zero axis is ignored, and m is left as it was.
        if (static_cast<double>(length) <= 0.0001)
            return;
        x /= length;
        y /= length;
        z /= length;
        const float k = 1 - c;
        // Rotation about the unit axis by the axis-angle formula, with k = 1 - cos.
        const float r[3][3] = {{x * x * k + c, x * y * k - z * s, x * z * k + y * s},
                               {x * y * k + z * s, y * y * k + c, y * z * k - x * s},
                               {x * z * k - y * s, y * z * k + x * s, z * z * k + c}};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                at(rotation, row, col) = r[row][col];
    }
    // MatrixMul4by4 allows product to be the same array as a, so m can serve as both.
    MatrixMul4by4(m, m, rotation);
}

void MatrixTranslate(float* m, float x, float y, float z) {
    for (int r = 0; r < 4; ++r)
        at(m, r, 3) += at(m, r, 0) * x + at(m, r, 1) * y + at(m, r, 2) * z;
}

void MatrixMultLookAt(const float* eye, const float* centre, const float* up, float* m) {
    multiplyFromLeft(m, [&](float* built) { MatrixLookAt(eye, centre, up, built); });
}

void MatrixMultOrtho(float* m, float l, float r, float b, float t, float n, float f) {
    multiplyFromLeft(m, [&](float* built) { MatrixOrtho(built, l, r, b, t, n, f); });
}

void MatrixMultFrustum(float* m, float l, float r, float b, float t, float n, float f) {
    multiplyFromLeft(m, [&](float* built) { MatrixFrustum(built, l, r, b, t, n, f); });
}

void MatrixMultRotate(float* m, float angle, float x, float y, float z) {
    multiplyFromLeft(m, [&](float* built) { MatrixRotate(built, angle, x, y, z); });
}

void MatrixMultTranslate(float* m, float x, float y, float z) {
    multiplyFromLeft(m, [&](float* built) { MatrixTranslate(built, x, y, z); });
}

void MatrixTranspose(float* m) {
    float copy[16];
    // The copy is needed because each transposed entry reads a position the loop may already have
    // overwritten.
    std::memcpy(copy, m, sizeof copy);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            at(m, r, c) = at(copy, c, r);
}

int MatrixInvert(const float* source, float* destination) {
    // Gauss-Jordan on the groups of four consecutive floats (the columns);
    // groups are exchanged only when a pivot is exactly zero. Group k of a
    // matrix is its floats 4k to 4k + 3.
    float w[16];
    // Source is copied before destination is reset to identity, which is why the two may be the
    // same array.
    std::memcpy(w, source, sizeof w);
    float* d = destination;
    MatrixLoadIdentity(d);
    // Each group is a column here. Reducing the columns amounts to reducing the transpose, and the
    // same steps applied to the identity leave the transpose's inverse by rows in d, which in this
    // layout is the inverse itself.
    for (int j = 0; j < 4; ++j) {
        float pivot = w[4 * j + j];
        if (pivot == 0) {
            int k = j + 1;
            // Looks in later groups for a non-zero entry at position j. If none exists the matrix
            // is singular, and destination is left partly reduced.
            while (k < 4 && w[4 * k + j] == 0)
                ++k;
            if (k == 4)
                return 0;
            for (int e = 0; e < 4; ++e) {
                std::swap(w[4 * j + e], w[4 * k + e]);
                std::swap(d[4 * j + e], d[4 * k + e]);
            }
            pivot = w[4 * j + j];
        }
        // Scaling group j makes its pivot 1. Position j is then cleared from every other group,
        // with the same steps applied to both w and d.
        const float reciprocal = 1 / pivot;
        for (int e = 0; e < 4; ++e) {
            w[4 * j + e] *= reciprocal;
            d[4 * j + e] *= reciprocal;
        }
        for (int i = 0; i < 4; ++i) {
            if (i == j)
                continue;
            const float g = w[4 * i + j];
            for (int e = 0; e < 4; ++e) {
                w[4 * i + e] -= g * w[4 * j + e];
                d[4 * i + e] -= g * d[4 * j + e];
            }
        }
    }
    return 1;
}
