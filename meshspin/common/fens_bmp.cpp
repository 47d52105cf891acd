// Reading and writing uncompressed BMP files (file header, 40-byte
// information header, colour table or masks, packed pixel rows).
#include "fens_bmp.h"
#include "fens_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <sys/stat.h>

namespace {

const uint32_t fileHeaderBytes = 14;
const uint32_t infoHeaderBytes = 40;
const uint32_t headersBytes = fileHeaderBytes + infoHeaderBytes;

// Bytes of the file from the current position to its end, or -1.
long long bytesLeft(FILE* file) {
    struct stat info;
    const long position = std::ftell(file);
    if (fstat(fileno(file), &info) != 0 || position < 0 || info.st_size < position)
        return -1;
    return static_cast<long long>(info.st_size) - position;
}

// The pixel byte count: imageSize, else |height| rows of (width x bitCount
// + 7) / 8 bytes. -1 for a negative width or a count past limit.
long long pixelBytes(const FENS_BmpInfo& info, long long limit) {
    const long long imageSize = info.imageSize;
    if (imageSize != 0)
        return imageSize <= limit ? imageSize : -1;
    if (info.width < 0)
        return -1;
    const long long rowBytes = (static_cast<long long>(info.width) * info.bitCount + 7) / 8;
    const long long rows = info.height < 0 ? -static_cast<long long>(info.height) : info.height;
    if (rowBytes != 0 && rows > limit / rowBytes)
        return -1;
    return rows * rowBytes;
}

// The information header and what follows it before the pixels.
uint64_t infoBytes(const FENS_BmpInfo& info) {
    const uint64_t tableBytes = 4ull * info.usedColors;
    if (info.compression == 3)
        return 52 + tableBytes;
    if (info.compression >= 4)
        return infoHeaderBytes;
    const bool defaultTable = info.usedColors == 0 && (info.compression != 0 || info.bitCount <= 8);
    if (!defaultTable)
        return infoHeaderBytes + tableBytes;
    return infoHeaderBytes + (4ull << (info.bitCount % 32));
}

// Reads the palette area between the information header and offset; false
// when it is shorter than that.
bool readPalette(FILE* file, uint32_t offset, FENS_BmpInfo* info) {
    if (offset <= headersBytes)
        return true;
    const uint32_t between = offset - headersBytes;
    const uint32_t kept = between < sizeof info->palette ? between : sizeof info->palette;
    if (std::fread(info->palette, 1, kept, file) != kept)
        return false;
    return kept == between || std::fseek(file, between - kept, SEEK_CUR) == 0;
}

// The bytes of one pixel at the depths whose pixels are handed back as
// components (8, 24 and 32 bits), which is also their component count; 0 at
// any other depth.
int componentCount(uint16_t bitCount) {
    switch (bitCount) {
    case 8:
        return 1;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

// Exchanges the first and third byte of each 24- or 32-bit pixel.
void swapRedBlue(unsigned char* pixels, size_t count, size_t pixelSize) {
    for (size_t i = 0; i + pixelSize <= count; i += pixelSize) {
        const unsigned char first = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = first;
    }
}

// The file's pixels after the headers, or null when they are inconsistent
// with the file (the caller closes it).
unsigned char* readPixels(FILE* file, uint32_t offset, FENS_BmpInfo* info) {
    if (!readPalette(file, offset, info))
        return nullptr;
    const long long left = bytesLeft(file);
    const long long count = pixelBytes(*info, left);
    if (count < 0)
        return nullptr;
    // Pixels handed back as components are used as |height| rows of width
    // pixels, which must lie within the pixel bytes.
    const long long pixelSize = componentCount(info->bitCount);
    const long long rows = info->height < 0 ? -static_cast<long long>(info->height) : info->height;
    const long long rowBytes = static_cast<long long>(info->width) * pixelSize;
    if (pixelSize != 0 && (rowBytes < 0 || (rowBytes != 0 && rows > count / rowBytes)))
        return nullptr;
    unsigned char* pixels = static_cast<unsigned char*>(std::malloc(count > 0 ? count : 1));
    if (pixels == nullptr)
        return nullptr;
    if (std::fread(pixels, 1, count, file) != static_cast<size_t>(count)) {
        std::free(pixels);
        return nullptr;
    }
    if (info->bitCount == 24 || info->bitCount == 32)
        swapRedBlue(pixels, rows * rowBytes, pixelSize);
    return pixels;
}

} // namespace

unsigned char* FENS_Func_LoadBmp(const char* path, FENS_BmpInfo* info) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return nullptr;
    const int signature = FENS_ReadU16(file);
    FENS_ReadU32(file); // file size
    FENS_ReadU16(file); // reserved
    FENS_ReadU16(file);
    const uint32_t offset = FENS_ReadU32(file);
    if ((signature & 0xFFFF) != 0x4D42) {
        std::fclose(file);
        return nullptr;
    }
    info->headerSize = FENS_ReadU32(file);
    info->width = FENS_ReadI32(file);
    info->height = FENS_ReadI32(file);
    info->planes = static_cast<uint16_t>(FENS_ReadU16(file));
    info->bitCount = static_cast<uint16_t>(FENS_ReadU16(file));
    info->compression = FENS_ReadU32(file);
    info->imageSize = FENS_ReadU32(file);
    info->xPixelsPerMeter = FENS_ReadI32(file);
    info->yPixelsPerMeter = FENS_ReadI32(file);
    info->usedColors = FENS_ReadU32(file);
    info->importantColors = FENS_ReadU32(file);
    unsigned char* pixels = readPixels(file, offset, info);
    std::fclose(file);
    return pixels;
}

unsigned char* FENS_Func_LoadBmpImage(const char* path, int* width, int* height, int* components) {
    FENS_BmpInfo info{};
    unsigned char* pixels = FENS_Func_LoadBmp(path, &info);
    if (pixels == nullptr)
        return nullptr;
    *width = info.width;
    *height = info.height;
    *components = componentCount(info.bitCount);
    return pixels;
}

unsigned char* FENS_Func_LoadBmpSize(const char* path, int* width, int* height) {
    int components = 0;
    return FENS_Func_LoadBmpImage(path, width, height, &components);
}

int FENS_Func_WriteBmp(const char* path, const FENS_BmpInfo* info, const unsigned char* pixels) {
    // The bytes after the information header come from the palette, which
    // holds no more than its 1024.
    const uint64_t infoSize = infoBytes(*info);
    const long long count = pixelBytes(*info, INT64_MAX);
    if (infoSize > infoHeaderBytes + sizeof info->palette || count < 0)
        return -1;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return -1;
    std::fputc('B', file);
    std::fputc('M', file);
    FENS_WriteU32(file, static_cast<uint32_t>(fileHeaderBytes + infoSize + count));
    FENS_WriteU32(file, 0);
    FENS_WriteU32(file, static_cast<uint32_t>(fileHeaderBytes + infoSize));
    for (uint32_t field : {info->headerSize, static_cast<uint32_t>(info->width),
                           static_cast<uint32_t>(info->height)})
        FENS_WriteU32(file, field);
    // planes and bitCount: two 16-bit fields, little-endian like the rest.
    FENS_WriteU32(file, info->planes | static_cast<uint32_t>(info->bitCount) << 16);
    for (uint32_t field :
         {info->compression, info->imageSize, static_cast<uint32_t>(info->xPixelsPerMeter),
          static_cast<uint32_t>(info->yPixelsPerMeter), info->usedColors, info->importantColors})
        FENS_WriteU32(file, field);
    const size_t paletteBytes = infoSize - infoHeaderBytes;
    bool written = std::fwrite(info->palette, 1, paletteBytes, file) == paletteBytes &&
                   std::fwrite(pixels, 1, count, file) == static_cast<size_t>(count);
    written = !std::ferror(file) && written;
    if (std::fclose(file) != 0 || !written)
        return -1;
    return 0;
}

int FENS_Func_SaveRGBABmp(const char* path, int width, int height, unsigned char* pixels) {
    FENS_BmpInfo info{};
    info.headerSize = infoHeaderBytes;
    info.width = width;
    info.height = height;
    info.planes = 1;
    info.bitCount = 32;
    info.imageSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4u;
    const size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * height * 4 : 0;
    swapRedBlue(pixels, count, 4);
    return FENS_Func_WriteBmp(path, &info, pixels);
}

int FENS_Func_SaveBmp(const char* path, int width, int height, unsigned char* pixels) {
    return FENS_Func_SaveRGBABmp(path, width, height, pixels);
}
