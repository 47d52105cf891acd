// Attribute and uniform records of a program's interface: presetting,
// checking, binding and enabling attributes, validating and uploading
// uniforms.
#include "fens_program.h"
#include "fens_assert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Room for each queried name, terminator included; the GL query writes no more than this.
const GLsizei nameBytes = 128;

using GetActive = void (*)(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*);

// Calls check(size, type) with the name of each of the count active
// attributes or uniforms of program in name, in index order, while check
// returns 1; the last result of check, or 1 when there is none.
template <typename Check>
int checkEachActive(GLuint program, GLint count, GetActive getActive, char* name, Check check) {
    int result = 1;
    // The walk stops at the first check that does not return 1, so only the first mismatch is
    // reported.
    for (GLint index = 0; index < count && result == 1; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        getActive(program, static_cast<GLuint>(index), nameBytes, &length, &size, &type, name);
        result = check(size, type);
    }
    return result;
}

} // namespace

void FENS_Func_Program_PresetAttributesLocations(GLuint Program, const FENS_AttributeDesc* records,
                                                 int count) {
    FENS_ASSERT(Program, 1678);
    // Bindings take effect at the program's next link, so this belongs before linking. Each
    // record's location must already hold a value, such as one from FENS_Func_LocationAcquire.
    for (int i = 0; i < count; ++i)
        glBindAttribLocation(Program, static_cast<GLuint>(*records[i].location), records[i].name);
}

int FENS_Func_Program_QueryActiveAttributesCheckConsistent(GLuint Program,
                                                           FENS_AttributeDesc* records, int count) {
    // Clearing first makes active 1 afterwards only for records matched in this call.
    for (int i = 0; i < count; ++i)
        records[i].active = 0;
    FENS_ASSERT(Program, 1707);
    GLint active = 0;
    glGetProgramiv(Program, GL_ACTIVE_ATTRIBUTES, &active);
    char* name = static_cast<char*>(std::malloc(nameBytes));
    if (name == nullptr) {
        std::printf("QueryActiveAttributesCheckConsistent : out-of-memory\n");
        return 0;
    }
    const int consistent =
        checkEachActive(Program, active, glGetActiveAttrib, name, [&](GLint size, GLenum type) {
            // The location GL assigned, to be compared with the record's preset one.
            const GLint location = glGetAttribLocation(Program, name);
            FENS_AttributeDesc* record = nullptr;
            // The first record with the same name is used.
            for (int i = 0; i < count && record == nullptr; ++i)
                if (std::strcmp(records[i].name, name) == 0)
                    record = &records[i];
            // The checks run in order: name found, then location, size and type. The first
            // difference is printed and ends the walk.
            if (record == nullptr)
                std::printf("Attribute Name : %s can not be found in the interface.", name);
            else if (location != *record->location)
                std::printf(
                    "Attribute Name : %s, general location in program: %d, general location "
                    "declared in interface : %d.\n",
                    record->name, location, *record->location);
            else if (size != record->size)
                std::printf(
                    "Attribute Name : %s, size in program: %d, size declared in interface : "
                    "%d.\n",
                    record->name, size, record->size);
            else if (type != record->type)
                std::printf(
                    "Attribute Name : %s, query_type in program: %d, query_type declared in "
                    "interface : %d.\n",
                    record->name, static_cast<int>(type), static_cast<int>(record->type));
            else
                return record->active = 1;
            // A mismatch yields 0. A program with no active attributes passes, and so do records
            // that no active attribute matches.
            return 0;
        });
    std::free(name);
    return consistent;
}

int FENS_Func_Program_BindAttributeBuffers(const FENS_AttributeDesc* records, int count) {
    for (int i = 0; i < count; ++i) {
        const FENS_AttributeDesc& r = records[i];
        // glVertexAttribPointer takes the buffer currently bound to GL_ARRAY_BUFFER, so each
        // record's buffer is bound first and pointer acts as an offset into it. The last record's
        // buffer stays bound.
        glBindBuffer(GL_ARRAY_BUFFER, *r.buffer);
        glVertexAttribPointer(static_cast<GLuint>(*r.location), r.components, r.componentType,
                              r.normalized, r.stride, r.pointer);
    }
    return 1;
}

int FENS_Func_Program_EnableAttributes(const FENS_AttributeDesc* records, int count) {
    // Only records flagged by the consistency check are enabled, so that check must run first.
    // Other arrays are left as they were.
    for (int i = 0; i < count; ++i)
        if (records[i].active == 1)
            glEnableVertexAttribArray(static_cast<GLuint>(*records[i].location));
    return 1;
}

int FENS_Func_Program_ValidateUniformsGetLocations(GLuint Program, FENS_UniformDesc* records,
                                                   int count) {
    FENS_ASSERT(Program, 1957);
    for (int i = 0; i < count; ++i)
        records[i].found = 0;
    char* name = static_cast<char*>(std::malloc(nameBytes));
    if (name == nullptr) {
        std::printf("ValidateUniformsGetLocations : out-of-memory\n");
        return 0;
    }
    GLint active = 0;
    glGetProgramiv(Program, GL_ACTIVE_UNIFORMS, &active);
    // The program is made current here and stays current after return.
    glUseProgram(Program);
    const int valid =
        checkEachActive(Program, active, glGetActiveUniform, name, [&](GLint size, GLenum type) {
            FENS_UniformDesc* record = nullptr;
            // A match needs both the same program and the same name, so one record array can
            // describe several programs.
            for (int i = 0; i < count && record == nullptr; ++i)
                if (*records[i].program == Program && std::strcmp(records[i].name, name) == 0)
                    record = &records[i];
            if (record == nullptr) {
                std::printf("Uniform name %s,can not be found.", name);
                return 0;
            }
            const GLint location = glGetUniformLocation(Program, name);
            // Type is compared before count, where count is the array size GL reports: 1 for a
            // plain uniform.
            if (type != record->type)
                std::printf("Attribute Name : %s, type in program: %d, query_type declared in "
                            "interface : %d.\n",
                            record->name, static_cast<int>(type), static_cast<int>(record->type));
            else if (size != record->count)
                std::printf("Attribute Name : %s, size in program: %d, query_size declared in "
                            "interface : %d.\n",
                            record->name, size, record->count);
            else {
                // The location is stored only on a full match, and only then is found set, which
                // SettingUniforms requires.
                record->location = location;
                return record->found = 1;
            }
            return 0;
        });
    std::free(name);
    return valid;
}

namespace {

// Uploads count values at location by the uniform's type; false for a type
// outside the table.
bool uploadUniform(const FENS_UniformDesc& r) {
    using FloatUpload = void (*)(GLint, GLsizei, const GLfloat*);
    using IntUpload = void (*)(GLint, GLsizei, const GLint*);
    using MatrixUpload = void (*)(GLint, GLsizei, GLboolean, const GLfloat*);
    // Each entry has exactly one non-null function, chosen by the kind of data value points at:
    // floats, ints or matrices. Boolean vectors go through float uploads, while GL_BOOL and the
    // samplers use int uploads; a sampler's value is its texture unit.
    const struct {
        GLenum type;
        FloatUpload floats;
        IntUpload ints;
        MatrixUpload matrices;
    } uploads[] = {
        {GL_FLOAT, glUniform1fv, nullptr, nullptr},
        {GL_FLOAT_VEC2, glUniform2fv, nullptr, nullptr},
        {GL_BOOL_VEC2, glUniform2fv, nullptr, nullptr},
        {GL_FLOAT_VEC3, glUniform3fv, nullptr, nullptr},
        {GL_BOOL_VEC3, glUniform3fv, nullptr, nullptr},
        {GL_FLOAT_VEC4, glUniform4fv, nullptr, nullptr},
        {GL_BOOL_VEC4, glUniform4fv, nullptr, nullptr},
        {GL_INT_VEC2, nullptr, glUniform2iv, nullptr},
        {GL_INT_VEC3, nullptr, glUniform3iv, nullptr},
        {GL_INT_VEC4, nullptr, glUniform4iv, nullptr},
        {GL_BOOL, nullptr, glUniform1iv, nullptr},
        {GL_SAMPLER_2D, nullptr, glUniform1iv, nullptr},
        {GL_SAMPLER_CUBE, nullptr, glUniform1iv, nullptr},
        {GL_FLOAT_MAT2, nullptr, nullptr, glUniformMatrix2fv},
        {GL_FLOAT_MAT3, nullptr, nullptr, glUniformMatrix3fv},
        {GL_FLOAT_MAT4, nullptr, nullptr, glUniformMatrix4fv},
    };
    // The first entry with the record's type is used; a type absent from the table returns false.
    for (const auto& upload : uploads) {
        if (upload.type != r.type)
            continue;
        if (upload.floats != nullptr)
            upload.floats(r.location, r.count, static_cast<const GLfloat*>(r.value));
        else if (upload.ints != nullptr)
            upload.ints(r.location, r.count, static_cast<const GLint*>(r.value));
        else
            upload.matrices(r.location, r.count, r.transpose, static_cast<const GLfloat*>(r.value));
        return true;
    }
    return false;
}

} // namespace

int FENS_Func_Program_SettingUniforms(GLuint program, const FENS_UniformDesc* records, int count) {
    glUseProgram(program);
    for (int i = 0; i < count; ++i) {
        const FENS_UniformDesc& r = records[i];
        // Records that were not validated, or that belong to another program, are skipped without
        // a message.
        if (r.found == 0 || *r.program != program)
            continue;
        if (!uploadUniform(r)) {
            std::printf("FENS_Func_Program_SettingUniforms : Uniform : %s, type unknown.\n",
                        r.name);
            // An unknown type ends the uploads at once, leaving the program current and later
            // records unset.
            return 0;
        }
    }
    // The program is unbound only after a full pass.
    glUseProgram(0);
    return 1;
}
