// Vertex-list geometry (distance, bounding sphere and box) and the report of
// a pending OpenGL ES error.
#pragma once

float FENS_Func_Distance(float x1, float y1, float z1, float x2, float y2, float z2);
// count is the number of floats; the vertices are the whole triplets.
void FENS_Func_BoundingSphere(const float* vertices, int count, float* centreX, float* centreY,
                              float* centreZ, float* radius);
void FENS_Func_BoundingBox(const float* vertices, int count, float* maxX, float* maxY, float* maxZ,
                           float* minX, float* minY, float* minZ);

// 0 when no GL error was pending, else the length of the report printed.
int FENS_Func_CheckGLError(const char* file, int line);
