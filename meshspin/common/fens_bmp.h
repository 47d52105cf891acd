// Uncompressed BMP files: reading, writing, mirroring and flipping 32-bit
// images, and saving the framebuffer.
#pragma once

#include <cstdint>

// The information header as stored (first eleven fields, file order) and the
// bytes between it and the pixels.
struct FENS_BmpInfo {
    uint32_t headerSize;
    int32_t width;
    int32_t height; // positive: the first row in the file is the bottom row
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t imageSize; // 0: computed from width, height and bitCount
    int32_t xPixelsPerMeter;
    int32_t yPixelsPerMeter;
    uint32_t usedColors;
    uint32_t importantColors;
    unsigned char palette[1024];
};

// The pixel bytes (24 and 32 bits: red first) in a new buffer, or null; null
// also for an 8-, 24- or 32-bit file whose pixel bytes cannot hold |height|
// rows of width pixels.
unsigned char* FENS_Func_LoadBmp(const char* path, FENS_BmpInfo* info);
// The same, handing back the size and the component count (3, 4, 1 or 0);
// the bytes hold width x |height| x components at least.
unsigned char* FENS_Func_LoadBmpImage(const char* path, int* width, int* height, int* components);
unsigned char* FENS_Func_LoadBmpSize(const char* path, int* width, int* height);

// A mirrored (mirror 1) and/or flipped (flip 1) copy of 4-byte pixels, or null.
unsigned char* FENS_Func_TransformBmp(const unsigned char* pixels, int width, int height,
                                      int mirror, int flip);

// 0, or -1 when the file could not be written completely.
int FENS_Func_WriteBmp(const char* path, const FENS_BmpInfo* info, const unsigned char* pixels);
// Writes RGBA pixels as a 32-bit BMP, turning them to BGRA in place; the
// result of FENS_Func_WriteBmp.
int FENS_Func_SaveRGBABmp(const char* path, int width, int height, unsigned char* pixels);
int FENS_Func_SaveBmp(const char* path, int width, int height, unsigned char* pixels);
// Saves the window's current framebuffer; 1, or 0 after a line on standard
// error when the file could not be written.
int FENS_Func_SaveScreen(const char* path);
