// Generation of lanecheck's kernel sources: two templates whose placeholders
// take a test's element type, base size and lane swizzles.
#pragma once

#include <CL/cl.h>

// Room for a generated source and its closing zero byte.
constexpr int kernelSourceCapacity = 5000;

// Variant 1 copies the first lanes through one swizzle and the rest lane by
// lane; variant 2 builds the vector from two swizzles.
extern const char templateK1[];
extern const char templateK2[];
// One lane copy of variant 1, filled with that lane's digit twice.
extern const char elementCopyLine[];

// The digit that names lane `lane` in a swizzle ("0" to "f"); 0xFF above 15.
char HexDigit(cl_uint lane);

// Writes `input` to `output` with every `placeholder` replaced, closes it
// with a zero byte and stores the number of characters written.
void ReplaceAll(const char* replacement, const char* placeholder, const char* input, char* output,
                cl_uint* length);

// Writes variant 1's or 2's kernel for the given type and sizes into `source`
// (kernelSourceCapacity characters) and its length, and sets `elementMap`
// (baseSize entries) to the identity. Other variants leave all untouched.
// illegalSize is at most baseSize, which is at most 16.
void GenerateKernelSource(char* source, cl_uint* length, const char* typeName, cl_uint baseSize,
                          cl_uint illegalSize, int variant, cl_uint* elementMap);
