// Textures: a seeded random luminance map of white dots, a texture of one,
// and a texture from a BMP file. Rows are uploaded tightly packed.
#include "fens_texture.h"
#include "fens_assert.h"
#include "fens_bmp.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Uploads level 0 of the bound 2D texture from tightly packed rows.
void uploadPacked(GLenum format, GLsizei width, GLsizei height, const void* pixels) {
    // The current alignment is saved and restored around the upload. Alignment 1 reads rows of any
    // byte width, such as the 3-byte rows of a luminance image 3 pixels wide, without padding. The
    // internal format equals format, as OpenGL ES 2.0 requires.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Binds a new texture on unit 0; the texture that was bound before.
GLint bindOnUnitZero(GLuint texture) {
    // Unit 0 is selected first, so the saved binding is that of unit 0.
    glActiveTexture(GL_TEXTURE0);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    return previous;
}

} // namespace

unsigned char* FENS_Func_MakeRandAlphaRect(int seed, uint32_t Size, uint32_t WhiteDensity,
                                           uint32_t DotSize) {
    // Keeping Size at most RAND_MAX keeps every column and row reachable by rand() % Size.
    FENS_ASSERT(Size >= 1 && WhiteDensity >= 1 && Size <= RAND_MAX, 2057);
    const size_t size = Size;
    unsigned char* map = static_cast<unsigned char*>(std::calloc(size * size, 1));
    if (map == nullptr) {
        std::printf("FENS_Func_MakeRandAlphaRect : out-of-memory\n");
        return nullptr;
    }
    // The same seed gives the same map from the same C library. Seeding here also resets the
    // generator for any other user of rand.
    std::srand(static_cast<unsigned>(seed));
    // Columns and rows wrap around the map's edges (unsigned arithmetic).
    const auto set = [&](uint32_t column, uint32_t row) {
        // column % Size and row % Size wrap offsets that went below zero in unsigned arithmetic.
        // With Size 8, column 1 - 2 is 4294967295, which lands on 7.
        map[static_cast<size_t>(column % Size) + size * (row % Size)] = 255;
    };
    for (uint32_t point = 0; point < WhiteDensity; ++point) {
        const uint32_t x = static_cast<uint32_t>(std::rand()) % Size;
        const uint32_t y = static_cast<uint32_t>(std::rand()) % Size;
        set(x, y);
        // Each point grows into two DotSize by DotSize squares that meet at it, one toward lower
        // indices and one toward higher. A DotSize of 0 leaves the single point.
        for (uint32_t dx = 0; DotSize != 0 && dx < DotSize; ++dx) {
            for (uint32_t dy = 0; dy < DotSize; ++dy) {
                set(x - dx, y - dy);
                set(x + dx, y + dy);
            }
        }
    }
    // The caller frees the map with free.
    return map;
}

GLuint FENS_Func_MakeRandAlpha2DTexture(int seed, uint32_t Size, uint32_t WhiteDensity,
                                        uint32_t DotSize) {
    unsigned char* map = FENS_Func_MakeRandAlphaRect(seed, Size, WhiteDensity, DotSize);
    if (map == nullptr)
        return 0;
    GLuint rt = 0;
    glGenTextures(1, &rt);
    FENS_ASSERT(rt, 2118);
    const GLint previous = bindOnUnitZero(rt);
    const GLsizei size = static_cast<GLsizei>(Size);
    uploadPacked(GL_LUMINANCE, size, size, map);
    std::free(map);
    // Restores unit 0's previous binding, so the new texture is returned unbound.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return rt;
}

GLuint FENS_Func_Make2DTexture(const char* path, int* width, int* height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0)
        return 0;
    const GLint previous = bindOnUnitZero(texture);
    int w = 0, h = 0, components = 0;
    unsigned char* pixels = FENS_Func_LoadBmpImage(path, &w, &h, &components);
    if (pixels == nullptr)
        return 0;
    // Indexed by component count: 1, 3 and 4 map to luminance, RGB and RGBA. A count of 0 or 2
    // gives 0, and the image is rejected.
    const GLenum formats[] = {0, GL_LUMINANCE, 0, GL_RGB, GL_RGBA};
    const GLenum format = formats[components];
    if (format == 0) {
        std::free(pixels);
        return 0;
    }
    uploadPacked(format, w, h, pixels);
    std::free(pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    // width and height are optional and are written only on success.
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    return texture;
}
