// BMP files written then read back (8, 16, 24 and 32 bits), and malformed
// headers that must give null without touching memory past the buffers or
// allocating more than the file holds (this test runs under
// AddressSanitizer, which fails any allocation above 64 MiB).
#include "fens_bmp.h"
#include "run_program.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using meshtest::putU16;
using meshtest::putU32;
using meshtest::ScratchDir;
using Bytes = std::vector<unsigned char>;

// A 40-byte info header with one plane and the given size and depth; every other field, including
// compression and colours used, starts at zero.
FENS_BmpInfo describe(int width, int height, int bitCount) {
    FENS_BmpInfo info{};
    info.headerSize = 40;
    info.width = width;
    info.height = height;
    info.planes = 1;
    info.bitCount = static_cast<uint16_t>(bitCount);
    return info;
}

Bytes fileBytes(const std::string& path) {
    const std::string text = e2e::readFile(path);
    return Bytes(text.begin(), text.end());
}

// Reads little-endian. The top byte is widened before the 24-bit shift so it never lands in int's
// sign bit.
uint32_t u32At(const Bytes& bytes, size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The bytes of a BMP file with the given header fields, offset and payload.
struct RawBmp {
    // The defaults describe a 2 x 2, 24-bit file whose pixels start at byte 54, right after the
    // 14-byte file header and the 40-byte info header. Each field can be set to disagree with the
    // rest.
    uint32_t offset = 54;
    int32_t width = 2, height = 2;
    uint16_t bitCount = 24;
    uint32_t compression = 0, imageSize = 0;
    std::string between; // bytes between the headers and the offset
    std::string pixels;

    std::string bytes() const {
        std::string b = "BM";
        // The size field counts what is really written, while offset and imageSize are written as
        // set, so those two can point past the file.
        putU32(b, static_cast<uint32_t>(54 + between.size() + pixels.size()));
        putU32(b, 0);
        putU32(b, offset);
        // Info header size, then width and height as raw 32-bit patterns, so negative values go in
        // as two's complement.
        for (uint32_t field : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
            putU32(b, field);
        putU16(b, 1);
        putU16(b, bitCount);
        // Compression and image size, then four zeroed fields.
        for (uint32_t field : {compression, imageSize, 0u, 0u, 0u, 0u})
            putU32(b, field);
        return b + between + pixels;
    }
};

// The saver writes a 32-bit BMP of 54 + 2 x 1 x 4 = 62 bytes and swaps red and blue in the
// caller's buffer in place. The loader swaps them back and reports 4 components.
TEST(Bmp, SavedRgbaImageHasTheStandardLayout) {
    ScratchDir dir;
    const std::string path = dir.file("two.bmp");
    unsigned char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(FENS_Func_SaveRGBABmp(path.c_str(), 2, 1, pixels), 0);
    EXPECT_EQ(Bytes(pixels, pixels + 8), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}))
        << "the caller's buffer is turned to BGRA";

    const Bytes file = fileBytes(path);
    ASSERT_EQ(file.size(), 62u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32At(file, 2), 62u);
    EXPECT_EQ(u32At(file, 6), 0u);
    EXPECT_EQ(u32At(file, 10), 54u);
    EXPECT_EQ(u32At(file, 14), 40u);
    EXPECT_EQ(u32At(file, 18), 2u);
    EXPECT_EQ(u32At(file, 22), 1u);
    EXPECT_EQ(u32At(file, 26), 1u | 32u << 16) << "planes 1, 32 bits";
    EXPECT_EQ(u32At(file, 30), 0u);
    EXPECT_EQ(u32At(file, 34), 8u);
    EXPECT_EQ(Bytes(file.begin() + 54, file.end()), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));

    int width = 0, height = 0, components = 0;
    unsigned char* back = FENS_Func_LoadBmpImage(path.c_str(), &width, &height, &components);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(components, 4);
    EXPECT_EQ(Bytes(back, back + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // Buffers from the loaders are released with free.
    std::free(back);

    unsigned char again[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(FENS_Func_SaveBmp(dir.file("again.bmp").c_str(), 2, 1, again), 0);
    EXPECT_EQ(fileBytes(dir.file("again.bmp")), file) << "the second entry forwards";
}

// Offsets are 54 plus four bytes per colour, and 16-bit pixels come back as stored with 0
// components. Reads of 24 and 32 bits come back with the first and third byte of each pixel
// swapped, so {1,2,3} reads as {3,2,1}.
TEST(Bmp, WriteThenReadEachDepth) {
    const struct {
        const char* what;
        int width, height, bitCount;
        uint32_t usedColors;
        uint32_t offset, components;
        Bytes written, read;
    } cases[] = {
        // 256-entry colour table by default: offset 54 + 1024.
        {"8 bits", 3, 1, 8, 0, 1078, 1, {9, 8, 7}, {9, 8, 7}},
        {"8 bits, 2 colours", 2, 1, 8, 2, 62, 1, {1, 0}, {1, 0}},
        {"16 bits, returned as stored", 1, 2, 16, 0, 54, 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
        // Rows are packed: 3 x 3 bytes, no padding to four.
        {"24 bits", 3, 1, 24, 0, 54, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 2, 1, 6, 5, 4, 9, 8, 7}},
        {"24 bits, top row first", 1, -2, 24, 0, 54, 3, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}},
        {"32 bits", 1, 1, 32, 0, 54, 4, {10, 20, 30, 40}, {30, 20, 10, 40}},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        FENS_BmpInfo info = describe(c.width, c.height, c.bitCount);
        info.usedColors = c.usedColors;
        // Fills the palette with a non-zero pattern, so the compare below checks that exactly the
        // written colour table came back. That compare covers offset - 54 bytes, which is 0 for
        // depths with no table.
        for (size_t i = 0; i < sizeof info.palette; ++i)
            info.palette[i] = static_cast<unsigned char>(i * 7);
        const std::string path = dir.file("depth.bmp");
        ASSERT_EQ(FENS_Func_WriteBmp(path.c_str(), &info, c.written.data()), 0) << c.what;
        const Bytes file = fileBytes(path);
        EXPECT_EQ(u32At(file, 10), c.offset) << c.what;
        // The file size is the offset plus the raw pixel bytes, so no row is padded to four bytes.
        EXPECT_EQ(file.size(), c.offset + c.written.size()) << c.what;

        FENS_BmpInfo back{};
        unsigned char* pixels = FENS_Func_LoadBmp(path.c_str(), &back);
        ASSERT_NE(pixels, nullptr) << c.what;
        EXPECT_EQ(Bytes(pixels, pixels + c.read.size()), c.read) << c.what;
        EXPECT_EQ(back.width, c.width) << c.what;
        EXPECT_EQ(back.height, c.height) << c.what;
        EXPECT_EQ(std::memcmp(back.palette, info.palette, c.offset - 54), 0) << c.what;
        std::free(pixels);

        int width = 0, height = 0, components = -1;
        pixels = FENS_Func_LoadBmpImage(path.c_str(), &width, &height, &components);
        // The components reported per depth: 1 for 8 bits, 0 for 16, 3 for 24 and 4 for 32.
        EXPECT_EQ(static_cast<uint32_t>(components), c.components) << c.what;
        std::free(pixels);
    }
}

TEST(Bmp, MalformedFilesGiveNull) {
    // Twelve bytes, what a 2 x 2 image at 24 bits needs.
    const std::string fourPixels(12, '\x11');
    RawBmp negativeWidth;
    negativeWidth.width = -2;
    negativeWidth.pixels = fourPixels;
    RawBmp imagePastFile;
    imagePastFile.imageSize = 0xFFFFFFFFu;
    imagePastFile.pixels = fourPixels;
    RawBmp hugeImage; // 65535 x 65535 x 32 bits in a 12-byte payload
    // 65535 x 65535 x 4 bytes is about 16 GiB, far above the 64 MiB limit, so the loader must
    // refuse the size before any allocation.
    hugeImage.width = hugeImage.height = 65535;
    hugeImage.bitCount = 32;
    hugeImage.pixels = fourPixels;
    RawBmp lowestHeight;
    // INT_MIN has no positive counterpart in int, so negating it cannot give a row count.
    lowestHeight.height = INT_MIN;
    lowestHeight.pixels = fourPixels;
    RawBmp shortImageSize; // 2 x 2 x 24 bits need 12 bytes, the header says 4
    shortImageSize.imageSize = 4;
    shortImageSize.pixels = fourPixels;
    RawBmp widthOverflow; // width x bitCount past 2^31
    // INT_MAX x 32 bits is about 2^36, well past 2^31.
    widthOverflow.width = INT_MAX;
    widthOverflow.bitCount = 32;
    widthOverflow.height = 1;
    widthOverflow.pixels = fourPixels;
    RawBmp shortEightBit; // 5 x 2 x 8 bits need 10 bytes, the header says 5
    shortEightBit.width = 5;
    shortEightBit.bitCount = 8;
    shortEightBit.imageSize = 5;
    shortEightBit.pixels = "\x01\x02\x03\x04\x05";
    RawBmp hugeEightBit; // 4096 x 4096 x 8 bits in an image size of 1
    hugeEightBit.width = hugeEightBit.height = 4096;
    hugeEightBit.bitCount = 8;
    hugeEightBit.imageSize = 1;
    hugeEightBit.pixels = "\x01";
    RawBmp negativeWidthEightBit;
    negativeWidthEightBit.width = -2;
    negativeWidthEightBit.bitCount = 8;
    negativeWidthEightBit.imageSize = 4;
    negativeWidthEightBit.pixels = fourPixels.substr(0, 4);
    RawBmp shortPalette;
    // The offset claims a full 1024-byte colour table, but only 100 bytes follow the headers and
    // there are no pixels at all.
    shortPalette.offset = 54 + 1024;
    shortPalette.between = std::string(100, '\0');
    RawBmp shortPixels;
    // Eleven of the twelve bytes a 2 x 2, 24-bit image needs.
    shortPixels.pixels = fourPixels.substr(0, 11);

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not BM", "MB" + RawBmp{}.bytes().substr(2) + fourPixels},
        {"empty file", ""},
        {"header cut short", RawBmp{}.bytes().substr(0, 20)},
        {"negative width", negativeWidth.bytes()},
        {"image size past the file", imagePastFile.bytes()},
        {"huge image in a small file", hugeImage.bytes()},
        {"lowest height", lowestHeight.bytes()},
        {"image size shorter than the rows", shortImageSize.bytes()},
        {"8 bits, image size shorter than the rows", shortEightBit.bytes()},
        {"8 bits, huge image in an image size of 1", hugeEightBit.bytes()},
        {"8 bits, negative width with an image size", negativeWidthEightBit.bytes()},
        {"width times bit count past 2^31", widthOverflow.bytes()},
        {"palette area past the file", shortPalette.bytes()},
        {"pixels cut short", shortPixels.bytes()},
    };
    ScratchDir dir;
    // Both loaders are tried on each file and must return null; free accepts null and releases any
    // buffer a case does return.
    for (const auto& c : cases) {
        // The same file name is rewritten for each case.
        const std::string path = dir.write("bad.bmp", c.bytes);
        FENS_BmpInfo info{};
        unsigned char* pixels = FENS_Func_LoadBmp(path.c_str(), &info);
        EXPECT_EQ(pixels, nullptr) << c.what;
        std::free(pixels);
        int width = 0, height = 0, components = 0;
        pixels = FENS_Func_LoadBmpImage(path.c_str(), &width, &height, &components);
        EXPECT_EQ(pixels, nullptr) << c.what;
        std::free(pixels);
    }
    FENS_BmpInfo info{};
    // A file that does not exist also gives null.
    EXPECT_EQ(FENS_Func_LoadBmp(dir.file("missing.bmp").c_str(), &info), nullptr);
}

// The offset lies 2000 bytes past the headers. The loader keeps the first 1024 of them in
// info.palette and reads the 3 pixel bytes from the offset, swapping the first and third.
TEST(Bmp, PaletteAreaBeyond1024BytesIsSkipped) {
    RawBmp bmp;
    bmp.width = 1;
    bmp.height = 1;
    bmp.offset = 54 + 2000;
    for (int i = 0; i < 2000; ++i)
        bmp.between += static_cast<char>(i % 251);
    bmp.pixels = "\x01\x02\x03";
    ScratchDir dir;
    const std::string path = dir.write("wide-palette.bmp", bmp.bytes());
    FENS_BmpInfo info{};
    unsigned char* pixels = FENS_Func_LoadBmp(path.c_str(), &info);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(Bytes(pixels, pixels + 3), (Bytes{3, 2, 1})) << "pixels from the offset on";
    EXPECT_EQ(std::memcmp(info.palette, bmp.between.data(), 1024), 0);
    std::free(pixels);
}

// The writer returns -1 both for headers it will not write and for files it cannot write.
TEST(Bmp, WriterRefusesWhatThePaletteCannotHoldAndReportsFailedWrites) {
    ScratchDir dir;
    const unsigned char pixels[4] = {1, 2, 3, 4};
    FENS_BmpInfo manyColours = describe(1, 1, 8);
    // 300 colours at 4 bytes each is 1200 bytes, more than the 1024-byte palette holds.
    manyColours.usedColors = 300; // 1200 bytes of colour table
    FENS_BmpInfo runLength16 = describe(1, 1, 16);
    runLength16.compression = 1; // a default table of 2^16 entries
    FENS_BmpInfo negativeWidth = describe(-1, 1, 32);
    const FENS_BmpInfo fine = describe(1, 1, 32);
    const struct {
        const char* what;
        std::string path;
        const FENS_BmpInfo* info;
    } cases[] = {
        {"300 colours", dir.file("a.bmp"), &manyColours},
        {"run-length 16 bits", dir.file("b.bmp"), &runLength16},
        {"negative width", dir.file("c.bmp"), &negativeWidth},
        {"folder", dir.path(), &fine},
        {"full device", "/dev/full", &fine},
    };
    // A folder cannot be opened as a file and writes to /dev/full fail, so these two cases reach
    // the write failure rather than a header check.
    for (const auto& c : cases)
        EXPECT_EQ(FENS_Func_WriteBmp(c.path.c_str(), c.info, pixels), -1) << c.what;
}

} // namespace
