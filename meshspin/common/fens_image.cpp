// 32-bit images in memory: mirrored and flipped copies, and the framebuffer
// saved as a BMP file.
#include "fens_bmp.h"
#include "fens_gl_setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Bytes of width x height 4-byte pixels, or false when that cannot be held.
bool imageBytes(int width, int height, size_t* bytes) {
    if (width < 0 || height < 0)
        return false;
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    // Testing w against SIZE_MAX / 4 / h before multiplying keeps w * h * 4 from wrapping. An h of
    // 0 skips the test, which would divide by zero, and the product is 0 anyway. For 2 x 3 pixels
    // the result is 24.
    if (h != 0 && w > SIZE_MAX / 4 / h)
        return false;
    *bytes = w * h * 4;
    return true;
}

unsigned char* allocate(bool sized, size_t bytes) {
    // An image whose size cannot be held yields null, as a failed allocation does. A zero-byte
    // image still gets one byte, so null means only failure.
    return sized ? static_cast<unsigned char*>(std::malloc(bytes > 0 ? bytes : 1)) : nullptr;
}

} // namespace

unsigned char* FENS_Func_TransformBmp(const unsigned char* pixels, int width, int height,
                                      int mirror, int flip) {
    size_t bytes = 0;
    const bool sized = imageBytes(width, height, &bytes);
    unsigned char* first = allocate(sized, bytes);
    if (first == nullptr) {
        std::printf("FENS_Func_TransformBmp : out-of-memory\n");
        return nullptr;
    }
    const size_t columns = static_cast<size_t>(width), rows = static_cast<size_t>(height);
    const size_t rowBytes = columns * 4;
    // Any mirror value other than 1 copies the image unchanged. Pixel k of a row takes source
    // pixel columns - 1 - k, so in a row of 3 pixels, 0, 1 and 2 take 2, 1 and 0.
    if (mirror == 1) {
        for (size_t row = 0; row < rows; ++row) {
            const unsigned char* from = pixels + row * rowBytes;
            unsigned char* to = first + row * rowBytes;
            for (size_t k = 0; k < columns; ++k)
                std::memcpy(to + k * 4, from + (columns - 1 - k) * 4, 4);
        }
    } else {
        std::memcpy(first, pixels, bytes);
    }
    if (flip != 1)
        return first;
    // Flipping writes into a second buffer, where row r takes row rows - 1 - r of the first copy;
    // the first copy is then freed. The caller owns the result and releases it with free.
    unsigned char* second = allocate(sized, bytes);
    if (second == nullptr) {
        std::printf("FENS_Func_TransformBmp: out-of-memory\n");
        std::free(first);
        return nullptr;
    }
    for (size_t row = 0; row < rows; ++row)
        std::memcpy(second + row * rowBytes, first + (rows - 1 - row) * rowBytes, rowBytes);
    std::free(first);
    return second;
}

int FENS_Func_SaveScreen(const char* path) {
    size_t bytes = 0;
    const bool sized = imageBytes(FENS_WindowWidth, FENS_WindowHeight, &bytes);
    unsigned char* pixels =
        sized ? static_cast<unsigned char*>(std::calloc(bytes > 0 ? bytes : 1, 1)) : nullptr;
    if (pixels == nullptr) {
        std::fprintf(stderr, "FENS_Func_SaveScreen : no memory for the screenshot %s\n", path);
        return 0;
    }
    // Reads the whole window as RGBA bytes into the zero-filled buffer, rows ordered from the
    // bottom of the window upward as OpenGL returns them.
    glReadPixels(0, 0, FENS_WindowWidth, FENS_WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const int written = FENS_Func_SaveRGBABmp(path, FENS_WindowWidth, FENS_WindowHeight, pixels);
    std::free(pixels);
    // A nonzero result from FENS_Func_SaveRGBABmp counts as failure. This function uses the
    // reverse convention: 1 on success, 0 on any failure.
    if (written != 0) {
        std::fprintf(stderr, "FENS_Func_SaveScreen : could not write the screenshot %s\n", path);
        return 0;
    }
    return 1;
}
