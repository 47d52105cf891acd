// A program's interface as records: attribute locations handed out by a
// process-wide table, attribute and uniform descriptions with functions that
// bind, check, enable and upload them.
#pragma once

#include <GLES2/gl2.h>

// The table of attribute locations (0 free, 1 taken) and its entry count.
extern int* _FENS_LocationResource;
extern int _FENS_LocationResourceCount;

int FENS_Func_LocationManagerInit();
void FENS_Func_LocationManagerDestroy();
// A free location from 1 up, or 0 when none is free.
int FENS_Func_LocationAcquire();
void FENS_Func_LocationRelease(unsigned int location);
void FENS_Func_DisableAllAttributeArrays();

struct FENS_AttributeDesc {
    const char* name;
    GLint active; // set by the consistency check
    GLenum type;
    GLint size;
    const GLuint* buffer;
    const GLint* location;
    GLint components;
    GLenum componentType;
    GLboolean normalized;
    GLsizei stride;
    const void* pointer;
};

struct FENS_UniformDesc {
    const GLuint* program;
    const char* name;
    GLint found; // set by the validation
    GLenum type;
    GLint count;
    GLint location; // set by the validation
    GLboolean transpose;
    const void* value;
};

void FENS_Func_Program_PresetAttributesLocations(GLuint Program, const FENS_AttributeDesc* records,
                                                 int count);
int FENS_Func_Program_QueryActiveAttributesCheckConsistent(GLuint Program,
                                                           FENS_AttributeDesc* records, int count);
int FENS_Func_Program_BindAttributeBuffers(const FENS_AttributeDesc* records, int count);
int FENS_Func_Program_EnableAttributes(const FENS_AttributeDesc* records, int count);
int FENS_Func_Program_ValidateUniformsGetLocations(GLuint Program, FENS_UniformDesc* records,
                                                   int count);
int FENS_Func_Program_SettingUniforms(GLuint program, const FENS_UniformDesc* records, int count);
