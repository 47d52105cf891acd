// A test's input vector and the check of the copy that its kernel made.
#pragma once

#include <CL/cl.h>

// A view hands back the vector it is given, as the lanes of one element type.
typedef const unsigned char* (*VectorView)(const unsigned char*);

const unsigned char* ViewInt8(const unsigned char* vector);
const unsigned char* ViewInt16(const unsigned char* vector);
const unsigned char* ViewUint8(const unsigned char* vector);
const unsigned char* ViewUint16(const unsigned char* vector);
const unsigned char* ViewShort8(const unsigned char* vector);
const unsigned char* ViewShort16(const unsigned char* vector);
const unsigned char* ViewUshort8(const unsigned char* vector);
const unsigned char* ViewUshort16(const unsigned char* vector);
const unsigned char* ViewChar8(const unsigned char* vector);
const unsigned char* ViewChar16(const unsigned char* vector);
const unsigned char* ViewUchar8(const unsigned char* vector);
const unsigned char* ViewUchar16(const unsigned char* vector);
const unsigned char* ViewFloat8(const unsigned char* vector);
const unsigned char* ViewFloat16(const unsigned char* vector);

// The views by type index * 2 + base index.
extern const VectorView views[14];

// A new random input vector for the test at currentTest (delete[] it).
unsigned char* MakeInput();

// 1 when every lane i of `output` holds the bytes of lane elementMap[i] of
// `input`, for the test at currentTest; 0 otherwise.
int CompareValues(const unsigned char* input, const unsigned char* output,
                  const cl_uint* elementMap);
