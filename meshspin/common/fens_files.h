// Reading the sample's files: little-endian bytes on streams, whole files,
// and the text files of floats and triangle indices.
#pragma once

#include <cstdint>
#include <cstdio>

int FENS_ReadU16(FILE* stream);
int32_t FENS_ReadI32(FILE* stream);
uint32_t FENS_ReadU32(FILE* stream);
void FENS_WriteI32(FILE* stream, int32_t value);
void FENS_WriteU32(FILE* stream, uint32_t value);

// Writes "./" into dir.
void FENS_Func_GetResourceDir(char* dir);

// printf to standard error; a nonzero exitFlag then ends the process with -1.
int FENS_Print(int exitFlag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The whole file in a new buffer of length + 1 bytes ending in 0; 1, or 0.
int FENS_Func_BufferFile(const char* path, char** buffer, int32_t* length);

// "N f1 ... fN": the N floats in a new array; 1, or 0 after a message.
int FENS_ReadFloats(const char* path, float** floats, uint64_t* count);

// "T i1 ... i3T": the 3T indices (each modulo 65536) in a new array, count
// 3T; 1, or 0 after a message.
int FENS_ReadTriangle(const char* path, uint16_t** indices, uint64_t* count);
