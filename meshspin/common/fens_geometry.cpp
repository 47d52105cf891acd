// Distance, bounding sphere and bounding box of a vertex list, and the
// report of a pending OpenGL ES error.
#include "fens_geometry.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>
#include <limits>

float FENS_Func_Distance(float x1, float y1, float z1, float x2, float y2, float z2) {
    const float dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
    // Straight-line distance, for example (0,0,0) to (3,4,0) gives 5.
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void FENS_Func_BoundingSphere(const float* vertices, int count, float* centreX, float* centreY,
                              float* centreZ, float* radius) {
    // Floats after the last whole triplet are ignored: a count of 7 gives 2 vertices.
    const int n = count / 3;
    if (count < 3) {
        // No whole vertex: the centre is 0 / n, not a number for n = 0 (a
        // negative count gives -0).
        *centreX = *centreY = *centreZ =
            n == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.0f / static_cast<float>(n);
        *radius = 0;
        return;
    }
    float sum[3] = {0, 0, 0};
    // The centre is the mean of the vertices, not the centre of the smallest enclosing sphere. For
    // (0,0,0), (0,0,0) and (3,0,0) the centre is (1,0,0) and the radius 2, wider than the 1.5 the
    // tightest sphere needs.
    for (int v = 0; v < n; ++v)
        for (int axis = 0; axis < 3; ++axis)
            sum[axis] += vertices[3 * v + axis];
    *centreX = sum[0] / static_cast<float>(n);
    *centreY = sum[1] / static_cast<float>(n);
    *centreZ = sum[2] / static_cast<float>(n);
    *radius = 0;
    // The radius is the greatest distance from that mean to any vertex.
    for (int v = 0; v < n; ++v) {
        const float* p = vertices + 3 * v;
        const float distance = FENS_Func_Distance(*centreX, *centreY, *centreZ, p[0], p[1], p[2]);
        if (distance > *radius)
            *radius = distance;
    }
}

void FENS_Func_BoundingBox(const float* vertices, int count, float* maxX, float* maxY, float* maxZ,
                           float* minX, float* minY, float* minZ) {
    // Arrays of the output pointers let one loop handle all three axes.
    float* maxima[3] = {maxX, maxY, maxZ};
    float* minima[3] = {minX, minY, minZ};
    for (int axis = 0; axis < 3; ++axis)
        *maxima[axis] = *minima[axis] = 0;
    for (int v = 0; v < count / 3; ++v) {
        for (int axis = 0; axis < 3; ++axis) {
            const float value = vertices[3 * v + axis];
            if (value > *maxima[axis])
                *maxima[axis] = value;
            if (value < *minima[axis])
                *minima[axis] = value;
        }
    }
}

int FENS_Func_CheckGLError(const char* file, int line) {
    // glGetError returns one pending error and clears it, so each call reports at most one.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return 0;
    const struct {
        GLenum code;
        const char* name;
    } names[] = {{GL_INVALID_ENUM, "GL_INVALID_ENUM"},
                 {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
                 {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
                 {GL_INVALID_FRAMEBUFFER_OPERATION, "GL_INVALID_FRAMEBUFFER_OPERATION"},
                 {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"}};
    const char* name = "Unknown Error";
    // Codes missing from the table keep the name "Unknown Error".
    for (const auto& entry : names)
        if (entry.code == error)
            name = entry.name;
    // printf's count of characters written, or a negative value if printing failed.
    return std::printf("GL Error : \n\tfile : %s, line : %d\n\terror-string : %s\n", file, line,
                       name);
}
