// Attribute and uniform records on a real off-screen context: presetting,
// checking, binding and enabling attributes, validating and uploading
// uniforms, and each inconsistency with its message.
#include "gl_context.h"

namespace {

using meshtest::captureStdout;

// Two used attributes and two vertex uniforms; u_scale and u_mode live in the fragment stage, so
// uniforms are found across both stages.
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

using GlRecords = meshtest::GlContext;

// Each case's records are refused by check with exactly the case's message.
template <typename Case, typename Check> void expectRefused(const Case& cases, Check check) {
    // Each case is copied, so the check can write into its records without changing the table.
    for (auto c : cases) {
        // -1 before the call, so 0 afterwards shows the check returned it.
        int result = -1;
        EXPECT_EQ(captureStdout([&] {
                      result = check(c.records.data(), static_cast<int>(c.records.size()));
                  }),
                  c.out)
            << c.what;
        EXPECT_EQ(result, 0) << c.what;
    }
}

TEST_F(GlRecords, Attributes) {
    // wrongAt differs from the preset positionAt, so the location case has a real mismatch.
    const GLint positionAt = 5, colourAt = 6, unusedAt = 7, wrongAt = 9;
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    // a_unused is not in the shader, so it stays inactive; the stride, normalising and offset
    // values are read back from GL below.
    std::vector<FENS_AttributeDesc> records = {
        {"a_unused", 0, GL_FLOAT, 1, &buffers[0], &unusedAt, 1, GL_FLOAT, GL_FALSE, 0, nullptr},
        {"a_colour", 0, GL_FLOAT_VEC4, 1, &buffers[1], &colourAt, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4,
         nullptr},
        {"a_position", 0, GL_FLOAT_VEC3, 1, &buffers[0], &positionAt, 3, GL_FLOAT, GL_FALSE, 12,
         reinterpret_cast<const void*>(16)},
    };
    // Locations are preset before linking, so a_position gets location 5, as the next check
    // confirms.
    const GLuint linked = program(recordsVertex, recordsFragment, records);
    ASSERT_NE(linked, 0u);
    EXPECT_EQ(glGetAttribLocation(linked, "a_position"), positionAt);
    // A record with no attribute in the program does not make the check fail; it only leaves that
    // record's active flag at 0.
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

    // Only active records are enabled: location 7, a_unused's, stays disabled.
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
    // Leaves no array buffer bound, so a later vertex attribute pointer is read as client memory.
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
    // Every case must print its message and return 0.
    expectRefused(cases, [&](FENS_AttributeDesc* r, int n) {
        return FENS_Func_Program_QueryActiveAttributesCheckConsistent(linked, r, n);
    });
}

TEST_F(GlRecords, Uniforms) {
    const GLuint linked = program(recordsVertex, recordsFragment);
    ASSERT_NE(linked, 0u);
    // A name other than linked, used to show a record is matched by its program as well as by its
    // name.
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
    // Validation fills each record's found flag and location.
    ASSERT_EQ(FENS_Func_Program_ValidateUniformsGetLocations(linked, records, 4), 1);
    for (const auto& r : records) {
        EXPECT_EQ(r.found, 1) << r.name;
        EXPECT_EQ(r.location, glGetUniformLocation(linked, r.name)) << r.name;
    }
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, static_cast<GLint>(linked)) << "validation leaves the program current";

    glUseProgram(0);
    // Only the first three records, leaving out u_mode; the program was 0 before and is 0 after a
    // successful upload.
    EXPECT_EQ(FENS_Func_Program_SettingUniforms(linked, records, 3), 1);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    float read[16];
    glGetUniformfv(linked, records[1].location, read);
    // read[1] is the matrix's fifth value, 5, where an untransposed upload would give 2.
    EXPECT_EQ(read[1], 5.0f) << "uploaded transposed";
    glGetUniformfv(linked, records[0].location, read);
    EXPECT_EQ(std::vector<float>(read, read + 3), std::vector<float>(offset, offset + 3));
    glGetUniformfv(linked, records[2].location, read);
    EXPECT_EQ(read[0], 3.0f);

    // The GL_INT record is refused; after this failure the program is left current, as the next
    // check shows.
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
    // Every case must print its message and return 0.
    expectRefused(cases, [&](FENS_UniformDesc* r, int n) {
        return FENS_Func_Program_ValidateUniformsGetLocations(linked, r, n);
    });
    // No program is left current for the next test.
    glUseProgram(0);
}

} // namespace
