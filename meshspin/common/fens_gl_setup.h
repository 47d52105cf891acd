// Setting up OpenGL ES: the window and context through the window kit, and
// shader programs from source files.
#pragma once

#include <GLES2/gl2.h>

// The window kit's record: eight pointer-sized words; word 2 is the native
// window handle, the others are the kit's.
struct FENS_EglState {
    void* word[8];
};

// The window size: what the program asks for before FENS_Func_SetupEGL, the
// size of the window that the kit opened after it.
extern int FENS_WindowWidth;
extern int FENS_WindowHeight;

// Zeroes the record and opens the window; 1, or 0 when the kit failed.
int FENS_Func_SetupEGL(FENS_EglState* state);

// Compiles the source file into shader; 1, or 0 after the log.
int FENS_Func_CompileShaderFile(const char* path, GLuint shader);
// A new program linked from the two files; its name, or 0 after the log.
GLuint FENS_Func_MakeProgramFromFiles(const char* vertexPath, const char* fragmentPath);
// The same on the given program; its name, or 0.
GLuint FENS_Func_AttachShaderFiles(const char* vertexPath, const char* fragmentPath,
                                   GLuint program);
