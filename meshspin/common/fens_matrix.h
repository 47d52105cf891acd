// 4x4 float matrices for OpenGL ES uniforms: 16 floats, column-major, the
// element in row r and column c at index 4c + r.
#pragma once

void MatrixLoadIdentity(float* m);
void MatrixLookAt(const float* eye, const float* centre, const float* up, float* m);
void MatrixOrtho(float* m, float left, float right, float bottom, float top, float nearZ,
                 float farZ);
void MatrixFrustum(float* m, float left, float right, float bottom, float top, float nearZ,
                   float farZ);
// product = a x b; product may be a, not b.
void MatrixMul4by4(float* product, const float* a, const float* b);
// m = m x R, R a rotation by angle degrees about (x, y, z).
void MatrixRotate(float* m, float angle, float x, float y, float z);
// m = m x T, T a translation by (x, y, z).
void MatrixTranslate(float* m, float x, float y, float z);

// The same matrices multiplied from the left: m = L x m and so on.
void MatrixMultLookAt(const float* eye, const float* centre, const float* up, float* m);
void MatrixMultOrtho(float* m, float left, float right, float bottom, float top, float nearZ,
                     float farZ);
void MatrixMultFrustum(float* m, float left, float right, float bottom, float top, float nearZ,
                       float farZ);
void MatrixMultRotate(float* m, float angle, float x, float y, float z);
void MatrixMultTranslate(float* m, float x, float y, float z);

void MatrixTranspose(float* m);
// destination = inverse of source (they may be the same); 1, or 0 when the
// matrix is singular (destination then holds a partial result).
int MatrixInvert(const float* source, float* destination);
