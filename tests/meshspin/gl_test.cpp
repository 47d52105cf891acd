// The library's OpenGL ES functions on a real off-screen context: shader
// and program logs, the GL error report, the location table, textures and
// the screenshot.
#include "gl_context.h"
#include "run_program.h"

#include <cstdlib>

namespace {

using meshtest::captureStdout;

// Maps the square from -1 to 1 onto texture coordinates 0 to 1.
const char* textureVertex =
    "attribute vec2 p;\n"
    "varying vec2 uv;\n"
    "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n";
const char* textureFragment = "precision mediump float;\n"
                              "uniform sampler2D s;\n"
                              "varying vec2 uv;\n"
                              "void main() { gl_FragColor = texture2D(s, uv); }\n";

class Gl : public meshtest::GlContext {
  protected:
    // Draws texture over the bottom-left width x height pixels and reads
    // them back as RGBA, bottom row first.
    std::vector<unsigned char> drawTexture(GLuint texture, int width, int height) {
        const GLuint shown = program(textureVertex, textureFragment);
        EXPECT_NE(shown, 0u);
        glUseProgram(shown);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Nearest filtering reads a single texel, and without mipmaps a texture with the default
        // minifying filter would be incomplete and sample as black.
        for (GLenum parameter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            glTexParameteri(GL_TEXTURE_2D, parameter, GL_NEAREST);
        // Textures of 5 x 5 or 3 x 2 are not powers of two, which OpenGL ES 2 samples only with
        // clamp-to-edge wrapping.
        for (GLenum parameter : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, parameter, GL_CLAMP_TO_EDGE);
        const float square[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        const GLint p = glGetAttribLocation(shown, "p");
        // A client-side array: it works only while no array buffer is bound.
        glVertexAttribPointer(static_cast<GLuint>(p), 2, GL_FLOAT, GL_FALSE, 0, square);
        glEnableVertexAttribArray(static_cast<GLuint>(p));
        glViewport(0, 0, width, height);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(static_cast<GLuint>(p));
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        // RGBA bytes, bottom row first, as glReadPixels returns them.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(Gl, ShaderAndProgramLogs) {
    const std::string good = dir.write("good.vert", textureVertex);
    const std::string bad = dir.write("bad.vert", "void main() { gl_Position = nothing; }\n");
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    // A shader that compiles prints nothing and returns 1.
    EXPECT_EQ(
        captureStdout([&] { EXPECT_EQ(FENS_Func_CompileShaderFile(good.c_str(), shader), 1); }),
        "");
    // The shader uses an undeclared name, so the driver's log should mention it after the fixed
    // opening.
    const std::string compileLog =
        captureStdout([&] { EXPECT_EQ(FENS_Func_CompileShaderFile(bad.c_str(), shader), 0); });
    EXPECT_EQ(compileLog.rfind("Failed to compile shader\nLOG: ", 0), 0u) << compileLog;
    EXPECT_NE(compileLog.find("nothing"), std::string::npos) << compileLog;
    // The message carries the path as given.
    EXPECT_EQ(captureStdout([&] {
                  EXPECT_EQ(FENS_Func_CompileShaderFile(dir.file("none.vert").c_str(), shader), 0);
              }),
              "File could not be opened : " + dir.file("none.vert") + "\n");

    // The fragment stage reads a varying that the vertex stage never writes.
    const std::string linkLog = captureStdout([&] {
        EXPECT_EQ(program(textureVertex, "precision mediump float;\nvarying vec4 missing;\n"
                                         "void main() { gl_FragColor = missing; }\n"),
                  0u);
    });
    EXPECT_EQ(linkLog.rfind("Failed to link program object.LOG: ", 0), 0u) << linkLog;
    EXPECT_NE(linkLog.find("missing"), std::string::npos) << linkLog;

    // The program name is returned directly, and 0 would mean failure.
    const GLuint made = FENS_Func_MakeProgramFromFiles(
        dir.write("t.vert", textureVertex).c_str(), dir.write("t.frag", textureFragment).c_str());
    EXPECT_NE(made, 0u);
    EXPECT_TRUE(glIsProgram(made));
}

TEST_F(Gl, CheckGLErrorReportsThePendingError) {
    // No pending error: returns 0 and prints nothing.
    EXPECT_EQ(captureStdout([] { EXPECT_EQ(FENS_Func_CheckGLError("draw.cpp", 7), 0); }), "");
    const struct {
        void (*cause)();
        const char* name;
    } cases[] = {{[] { glEnable(0x1234); }, "GL_INVALID_ENUM"},
                 {[] { glLineWidth(-1); }, "GL_INVALID_VALUE"},
                 {[] { glUseProgram(0xFFFF); }, "GL_INVALID_VALUE"},
                 {[] {
                      glBindFramebuffer(GL_FRAMEBUFFER, 0);
                      glGenerateMipmap(GL_TEXTURE_2D);
                  },
                  "GL_INVALID_OPERATION"}};
    for (const auto& c : cases) {
        // Each case leaves one pending GL error for the next check to take.
        c.cause();
        const std::string expected = std::string("GL Error : \n\tfile : draw.cpp, line : 7\n"
                                                 "\terror-string : ") +
                                     c.name + "\n";
        int result = 0;
        EXPECT_EQ(captureStdout([&] { result = FENS_Func_CheckGLError("draw.cpp", 7); }), expected);
        // The return value is the length of the report printed, so 0 means no error was found.
        EXPECT_EQ(result, static_cast<int>(expected.size()));
        // glGetError clears the error it returns, so a second check finds nothing.
        EXPECT_EQ(FENS_Func_CheckGLError("draw.cpp", 8), 0) << "the error was taken";
    }
}

TEST_F(Gl, LocationTable) {
    GLint maxAttributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    // The table has one entry per vertex attribute the context supports, and the call returns that
    // count.
    ASSERT_EQ(FENS_Func_LocationManagerInit(), maxAttributes);
    EXPECT_EQ(FENS_Func_LocationManagerInit(), maxAttributes) << "a second call keeps the table";
    // Locations come out in ascending order from 1 up to the last one.
    for (int expected = 1; expected < maxAttributes; ++expected)
        EXPECT_EQ(FENS_Func_LocationAcquire(), expected);
    EXPECT_EQ(FENS_Func_LocationAcquire(), 0) << "location 0 is never handed out";
    FENS_Func_LocationRelease(3);
    FENS_Func_LocationRelease(static_cast<unsigned>(maxAttributes) + 5); // ignored
    // A released location is handed out again.
    EXPECT_EQ(FENS_Func_LocationAcquire(), 3);
    FENS_Func_LocationManagerDestroy();
    EXPECT_EQ(_FENS_LocationResource, nullptr);
    EXPECT_EQ(_FENS_LocationResourceCount, 0);
    FENS_Func_LocationRelease(1); // no table: ignored
    FENS_Func_LocationManagerInit();
    // A new table starts over at 1.
    EXPECT_EQ(FENS_Func_LocationAcquire(), 1);
    FENS_Func_LocationManagerDestroy();
}

TEST_F(Gl, TexturesUploadTightlyPackedRows) {
    // A texture bound beforehand, to show texture creation restores the binding.
    GLuint before = 0;
    glGenTextures(1, &before);
    glBindTexture(GL_TEXTURE_2D, before);
    GLint value = 0;

    // 5 x 5 bytes: rows of 5 bytes, not a multiple of four.
    const GLuint dots = FENS_Func_MakeRandAlpha2DTexture(3, 5, 4, 1);
    ASSERT_NE(dots, 0u);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, static_cast<GLint>(before)) << "the bound texture is bound again";
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 4) << "the unpack alignment is put back";
    // The same arguments give the same map, which is drawn through the texture and compared byte
    // by byte.
    unsigned char* map = FENS_Func_MakeRandAlphaRect(3, 5, 4, 1);
    const std::vector<unsigned char> drawn = drawTexture(dots, 5, 5);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(drawn[4 * i], map[i]) << "byte " << i;
    std::free(map);

    // A 3 x 2 24-bit BMP: rows of 9 bytes.
    FENS_BmpInfo info{};
    info.headerSize = 40;
    info.width = 3;
    info.height = 2;
    info.planes = 1;
    info.bitCount = 24;
    std::vector<unsigned char> bgr;
    // Pixel i is stored as blue 10 * i, green i, red 200 + i.
    for (unsigned char i = 0; i < 6; ++i)
        bgr.insert(bgr.end(), {static_cast<unsigned char>(10 * i), static_cast<unsigned char>(i),
                               static_cast<unsigned char>(200 + i)});
    const std::string path = dir.file("texture.bmp");
    ASSERT_EQ(FENS_Func_WriteBmp(path.c_str(), &info, bgr.data()), 0);
    int width = 0, height = 0;
    const GLuint picture = FENS_Func_Make2DTexture(path.c_str(), &width, &height);
    ASSERT_NE(picture, 0u);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // Null width and height pointers are accepted.
    EXPECT_NE(FENS_Func_Make2DTexture(path.c_str(), nullptr, nullptr), 0u);
    const std::vector<unsigned char> rgba = drawTexture(picture, 3, 2);
    for (int i = 0; i < 6; ++i) {
        // The file's blue-green-red order arrives as red, green, blue.
        EXPECT_EQ(rgba[4 * i], 200 + i) << "red of pixel " << i;
        EXPECT_EQ(rgba[4 * i + 1], i) << "green of pixel " << i;
        EXPECT_EQ(rgba[4 * i + 2], 10 * i) << "blue of pixel " << i;
    }

    EXPECT_EQ(FENS_Func_Make2DTexture(dir.file("none.bmp").c_str(), nullptr, nullptr), 0u);
    info.bitCount = 16;
    ASSERT_EQ(FENS_Func_WriteBmp(path.c_str(), &info, bgr.data()), 0);
    // 16-bit BMPs are refused.
    EXPECT_EQ(FENS_Func_Make2DTexture(path.c_str(), nullptr, nullptr), 0u);
    // 4096 x 4096 luminance bytes claimed, one byte in the file.
    info.width = info.height = 4096;
    info.bitCount = 8;
    info.imageSize = 1;
    ASSERT_EQ(FENS_Func_WriteBmp(path.c_str(), &info, bgr.data()), 0);
    EXPECT_EQ(FENS_Func_Make2DTexture(path.c_str(), nullptr, nullptr), 0u);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(Gl, SaveScreen) {
    glViewport(0, 0, FENS_WindowWidth, FENS_WindowHeight);
    // Yellow, saved as blue 0, green 255, red 255, alpha 255.
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::string path = dir.file("screen.bmp");
    EXPECT_EQ(FENS_Func_SaveScreen(path.c_str()), 1);
    const std::string file = e2e::readFile(path);
    // The 64 x 48 window from the suite set-up: 54 + 64 * 48 * 4 = 12342 bytes.
    ASSERT_EQ(file.size(), 54u + 64 * 48 * 4);
    EXPECT_EQ(file.substr(54, 4), std::string("\x00\xff\xff\xff", 4)) << "blue, green, red, alpha";
    EXPECT_EQ(file.substr(file.size() - 4), std::string("\x00\xff\xff\xff", 4));

    int result = -1;
    // The scratch folder's own path is a directory, so the write fails, the message goes to stderr
    // and 0 is returned.
    EXPECT_EQ(meshtest::captureStderr([&] { result = FENS_Func_SaveScreen(dir.path().c_str()); }),
              "FENS_Func_SaveScreen : could not write the screenshot " + dir.path() + "\n");
    EXPECT_EQ(result, 0);
}

} // namespace
