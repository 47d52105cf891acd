// Textures: a seeded random luminance map, a texture of one, and a texture
// from a BMP file.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

// Size x Size bytes, 0 or 255: WhiteDensity points with DotSize squares.
unsigned char* FENS_Func_MakeRandAlphaRect(int seed, uint32_t Size, uint32_t WhiteDensity,
                                           uint32_t DotSize);
GLuint FENS_Func_MakeRandAlpha2DTexture(int seed, uint32_t Size, uint32_t WhiteDensity,
                                        uint32_t DotSize);
// width and height may be null.
GLuint FENS_Func_Make2DTexture(const char* path, int* width, int* height);
