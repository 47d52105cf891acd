// The library's OpenGL ES functions on a real off-screen context: shader
// and program logs, the GL error report, the location table, attribute and
// uniform records, textures and the screenshot.
#include "fen_sample_common.h"
#include "run_program.h"
#include "test_support.h"

#include <fen.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using meshtest::captureStdout;
using meshtest::ScratchDir;

const char* recordsVertex = "attribute vec3 a_position;\n"
                            "attribute vec4 a_colour;\n"
                            "uniform mat4 u_matrix;\n"
                            "uniform vec3 u_offset;\n"
                            "varying vec4 v;\n"
                            "void main() {\n"
                            "    v = a_colour;\n"
                            "    gl_Position = u_matrix * vec4(a_position + u_offset, 1.0);\n"
                            "}\n";
const char* recordsFragment = "precision mediump float;\n"
                              "uniform float u_scale;\n"
                              "uniform int u_mode;\n"
                              "varying vec4 v;\n"
                              "void main() { gl_FragColor = v * u_scale + float(u_mode); }\n";
const char* textureVertex =
    "attribute vec2 p;\n"
    "varying vec2 uv;\n"
    "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n";
const char* textureFragment = "precision mediump float;\n"
                              "uniform sampler2D s;\n"
                              "varying vec2 uv;\n"
                              "void main() { gl_FragColor = texture2D(s, uv); }\n";

class Gl : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        FENS_WindowWidth = 64;
        FENS_WindowHeight = 48;
        ASSERT_EQ(FENS_Func_SetupEGL(&state), 1);
    }
    static void TearDownTestSuite() { fenFinishEGL(state.word); }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    // A program linked from the two sources, after presetting the records.
    GLuint program(const char* vertex, const char* fragment,
                   const std::vector<FENS_AttributeDesc>& preset = {}) {
        const GLuint name = glCreateProgram();
        if (!preset.empty())
            FENS_Func_Program_PresetAttributesLocations(name, preset.data(),
                                                        static_cast<int>(preset.size()));
        return FENS_Func_AttachShaderFiles(dir.write("v.vert", vertex).c_str(),
                                           dir.write("f.frag", fragment).c_str(), name);
    }

    // Draws texture over the bottom-left width x height pixels and reads
    // them back as RGBA, bottom row first.
    std::vector<unsigned char> drawTexture(GLuint texture, int width, int height) {
        const GLuint shown = program(textureVertex, textureFragment);
        EXPECT_NE(shown, 0u);
        glUseProgram(shown);
        glBindTexture(GL_TEXTURE_2D, texture);
        for (GLenum parameter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            glTexParameteri(GL_TEXTURE_2D, parameter, GL_NEAREST);
        for (GLenum parameter : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, parameter, GL_CLAMP_TO_EDGE);
        const float square[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        const GLint p = glGetAttribLocation(shown, "p");
        glVertexAttribPointer(static_cast<GLuint>(p), 2, GL_FLOAT, GL_FALSE, 0, square);
        glEnableVertexAttribArray(static_cast<GLuint>(p));
        glViewport(0, 0, width, height);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(static_cast<GLuint>(p));
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static FENS_EglState state;
    ScratchDir dir;
};

FENS_EglState Gl::state;

// Each case's records are refused by check with exactly the case's message.
template <typename Case, typename Check> void expectRefused(const Case& cases, Check check) {
    for (auto c : cases) {
        int result = -1;
        EXPECT_EQ(captureStdout([&] {
                      result = check(c.records.data(), static_cast<int>(c.records.size()));
                  }),
                  c.out)
            << c.what;
        EXPECT_EQ(result, 0) << c.what;
    }
}

TEST_F(Gl, ShaderAndProgramLogs) {
    const std::string good = dir.write("good.vert", textureVertex);
    const std::string bad = dir.write("bad.vert", "void main() { gl_Position = nothing; }\n");
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    EXPECT_EQ(
        captureStdout([&] { EXPECT_EQ(FENS_Func_CompileShaderFile(good.c_str(), shader), 1); }),
        "");
    const std::string compileLog =
        captureStdout([&] { EXPECT_EQ(FENS_Func_CompileShaderFile(bad.c_str(), shader), 0); });
    EXPECT_EQ(compileLog.rfind("Failed to compile shader\nLOG: ", 0), 0u) << compileLog;
    EXPECT_NE(compileLog.find("nothing"), std::string::npos) << compileLog;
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

    const GLuint made = FENS_Func_MakeProgramFromFiles(
        dir.write("t.vert", textureVertex).c_str(), dir.write("t.frag", textureFragment).c_str());
    EXPECT_NE(made, 0u);
    EXPECT_TRUE(glIsProgram(made));
}

TEST_F(Gl, CheckGLErrorReportsThePendingError) {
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
        c.cause();
        const std::string expected = std::string("GL Error : \n\tfile : draw.cpp, line : 7\n"
                                                 "\terror-string : ") +
                                     c.name + "\n";
        int result = 0;
        EXPECT_EQ(captureStdout([&] { result = FENS_Func_CheckGLError("draw.cpp", 7); }), expected);
        EXPECT_EQ(result, static_cast<int>(expected.size()));
        EXPECT_EQ(FENS_Func_CheckGLError("draw.cpp", 8), 0) << "the error was taken";
    }
}

TEST_F(Gl, LocationTable) {
    GLint maxAttributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    ASSERT_EQ(FENS_Func_LocationManagerInit(), maxAttributes);
    EXPECT_EQ(FENS_Func_LocationManagerInit(), maxAttributes) << "a second call keeps the table";
    for (int expected = 1; expected < maxAttributes; ++expected)
        EXPECT_EQ(FENS_Func_LocationAcquire(), expected);
    EXPECT_EQ(FENS_Func_LocationAcquire(), 0) << "location 0 is never handed out";
    FENS_Func_LocationRelease(3);
    FENS_Func_LocationRelease(static_cast<unsigned>(maxAttributes) + 5); // ignored
    EXPECT_EQ(FENS_Func_LocationAcquire(), 3);
    FENS_Func_LocationManagerDestroy();
    EXPECT_EQ(_FENS_LocationResource, nullptr);
    EXPECT_EQ(_FENS_LocationResourceCount, 0);
    FENS_Func_LocationRelease(1); // no table: ignored
    FENS_Func_LocationManagerInit();
    EXPECT_EQ(FENS_Func_LocationAcquire(), 1);
    FENS_Func_LocationManagerDestroy();
}

TEST_F(Gl, AttributeRecords) {
    const GLint positionAt = 5, colourAt = 6, unusedAt = 7, wrongAt = 9;
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    std::vector<FENS_AttributeDesc> records = {
        {"a_unused", 0, GL_FLOAT, 1, &buffers[0], &unusedAt, 1, GL_FLOAT, GL_FALSE, 0, nullptr},
        {"a_colour", 0, GL_FLOAT_VEC4, 1, &buffers[1], &colourAt, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4,
         nullptr},
        {"a_position", 0, GL_FLOAT_VEC3, 1, &buffers[0], &positionAt, 3, GL_FLOAT, GL_FALSE, 12,
         reinterpret_cast<const void*>(16)},
    };
    const GLuint linked = program(recordsVertex, recordsFragment, records);
    ASSERT_NE(linked, 0u);
    EXPECT_EQ(glGetAttribLocation(linked, "a_position"), positionAt);
    EXPECT_EQ(FENS_Func_Program_QueryActiveAttributesCheckConsistent(linked, records.data(), 3), 1);
    EXPECT_EQ(records[0].active, 0);
    EXPECT_EQ(records[1].active, 1);
    EXPECT_EQ(records[2].active, 1);

    EXPECT_EQ(FENS_Func_Program_BindAttributeBuffers(records.data(), 3), 1);
    GLint value = 0;
    glGetVertexAttribiv(positionAt, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &value);
    EXPECT_EQ(value, static_cast<GLint>(buffers[0]));
    glGetVertexAttribiv(colourAt, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &value);
    EXPECT_EQ(value, GL_TRUE);
    glGetVertexAttribiv(positionAt, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &value);
    EXPECT_EQ(value, 12);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &value);
    EXPECT_EQ(value, static_cast<GLint>(buffers[0])) << "the last record's buffer stays bound";

    EXPECT_EQ(FENS_Func_Program_EnableAttributes(records.data(), 3), 1);
    for (const auto& [at, enabled] : {std::pair{positionAt, 1}, {colourAt, 1}, {unusedAt, 0}}) {
        glGetVertexAttribiv(at, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        EXPECT_EQ(value, enabled) << "location " << at;
    }
    FENS_Func_DisableAllAttributeArrays();
    for (GLint at : {positionAt, colourAt}) {
        glGetVertexAttribiv(at, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        EXPECT_EQ(value, 0) << "location " << at;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // Each inconsistency alone, with its message.
    const auto position = [&](auto change) {
        FENS_AttributeDesc r = records[2];
        change(r);
        return r;
    };
    const struct {
        const char* what;
        std::vector<FENS_AttributeDesc> records;
        const char* out;
    } cases[] = {
        {"location",
         {records[1], position([&](auto& r) { r.location = &wrongAt; })},
         "Attribute Name : a_position, general location in program: 5, general location declared "
         "in interface : 9.\n"},
        {"size",
         {records[1], position([](auto& r) { r.size = 2; })},
         "Attribute Name : a_position, size in program: 1, size declared in interface : 2.\n"},
        {"type",
         {records[1], position([](auto& r) { r.type = GL_FLOAT_VEC4; })},
         "Attribute Name : a_position, query_type in program: 35665, query_type declared in "
         "interface : 35666.\n"},
        {"missing", {records[2]}, "Attribute Name : a_colour can not be found in the interface."},
    };
    expectRefused(cases, [&](FENS_AttributeDesc* r, int n) {
        return FENS_Func_Program_QueryActiveAttributesCheckConsistent(linked, r, n);
    });
}

TEST_F(Gl, UniformRecords) {
    const GLuint linked = program(recordsVertex, recordsFragment);
    ASSERT_NE(linked, 0u);
    const GLuint other = linked + 1000;
    const float matrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const float offset[3] = {0.5f, -1, 2}, scale = 3;
    const GLint mode = 1;
    FENS_UniformDesc records[] = {
        {&linked, "u_offset", 0, GL_FLOAT_VEC3, 1, -1, GL_FALSE, offset},
        {&linked, "u_matrix", 0, GL_FLOAT_MAT4, 1, -1, GL_TRUE, matrix},
        {&linked, "u_scale", 0, GL_FLOAT, 1, -1, GL_FALSE, &scale},
        {&linked, "u_mode", 0, GL_INT, 1, -1, GL_FALSE, &mode},
    };
    ASSERT_EQ(FENS_Func_Program_ValidateUniformsGetLocations(linked, records, 4), 1);
    for (const auto& r : records) {
        EXPECT_EQ(r.found, 1) << r.name;
        EXPECT_EQ(r.location, glGetUniformLocation(linked, r.name)) << r.name;
    }
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, static_cast<GLint>(linked)) << "validation leaves the program current";

    glUseProgram(0);
    EXPECT_EQ(FENS_Func_Program_SettingUniforms(linked, records, 3), 1);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    float read[16];
    glGetUniformfv(linked, records[1].location, read);
    EXPECT_EQ(read[1], 5.0f) << "uploaded transposed";
    glGetUniformfv(linked, records[0].location, read);
    EXPECT_EQ(std::vector<float>(read, read + 3), std::vector<float>(offset, offset + 3));
    glGetUniformfv(linked, records[2].location, read);
    EXPECT_EQ(read[0], 3.0f);

    EXPECT_EQ(
        captureStdout([&] { EXPECT_EQ(FENS_Func_Program_SettingUniforms(linked, records, 4), 0); }),
        "FENS_Func_Program_SettingUniforms : Uniform : u_mode, type unknown.\n");
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, static_cast<GLint>(linked));

    const auto changed = [&](int index, auto change) {
        FENS_UniformDesc r = records[index];
        change(r);
        return r;
    };
    const struct {
        const char* what;
        std::vector<FENS_UniformDesc> records;
        const char* out;
    } cases[] = {
        {"type",
         {records[0], records[1], records[3], changed(2, [](auto& r) { r.type = GL_FLOAT_VEC2; })},
         "Attribute Name : u_scale, type in program: 5126, query_type declared in interface : "
         "35664.\n"},
        {"size",
         {records[1], records[2], records[3], changed(0, [](auto& r) { r.count = 2; })},
         "Attribute Name : u_offset, size in program: 1, query_size declared in interface : 2.\n"},
        {"missing", {records[0], records[1], records[2]}, "Uniform name u_mode,can not be found."},
        {"another program's record",
         {records[0], records[1], records[2], changed(3, [&](auto& r) { r.program = &other; })},
         "Uniform name u_mode,can not be found."},
    };
    expectRefused(cases, [&](FENS_UniformDesc* r, int n) {
        return FENS_Func_Program_ValidateUniformsGetLocations(linked, r, n);
    });
    glUseProgram(0);
}

TEST_F(Gl, TexturesUploadTightlyPackedRows) {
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
    EXPECT_NE(FENS_Func_Make2DTexture(path.c_str(), nullptr, nullptr), 0u);
    const std::vector<unsigned char> rgba = drawTexture(picture, 3, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rgba[4 * i], 200 + i) << "red of pixel " << i;
        EXPECT_EQ(rgba[4 * i + 1], i) << "green of pixel " << i;
        EXPECT_EQ(rgba[4 * i + 2], 10 * i) << "blue of pixel " << i;
    }

    EXPECT_EQ(FENS_Func_Make2DTexture(dir.file("none.bmp").c_str(), nullptr, nullptr), 0u);
    info.bitCount = 16;
    ASSERT_EQ(FENS_Func_WriteBmp(path.c_str(), &info, bgr.data()), 0);
    EXPECT_EQ(FENS_Func_Make2DTexture(path.c_str(), nullptr, nullptr), 0u);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(Gl, SaveScreen) {
    glViewport(0, 0, FENS_WindowWidth, FENS_WindowHeight);
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::string path = dir.file("screen.bmp");
    EXPECT_EQ(FENS_Func_SaveScreen(path.c_str()), 1);
    const std::string file = e2e::readFile(path);
    ASSERT_EQ(file.size(), 54u + 64 * 48 * 4);
    EXPECT_EQ(file.substr(54, 4), std::string("\x00\xff\xff\xff", 4)) << "blue, green, red, alpha";
    EXPECT_EQ(file.substr(file.size() - 4), std::string("\x00\xff\xff\xff", 4));

    int result = -1;
    EXPECT_EQ(meshtest::captureStderr([&] { result = FENS_Func_SaveScreen(dir.path().c_str()); }),
              "FENS_Func_SaveScreen : could not write the screenshot " + dir.path() + "\n");
    EXPECT_EQ(result, 0);
}

} // namespace
