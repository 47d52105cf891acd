// lanecheck's random input values: scalar generators and one vector generator
// per element type and base size, all drawing from one random source.
#pragma once

#include <CL/cl.h>

// The source of random draws, 0 to RAND_MAX: the C library's rand, seeded
// once per run; tests put a scripted source in its place.
extern int (*randomDraw)();

// A draw times 2^-31, in [-1, 1], negative when a second draw times 2^-31
// is above one half.
float RandomSignedUnit();

// Scalars: products of a draw with the type's range, converted toward zero
// and held at the type's limits.
float RandomUnit();
cl_int RandomInt();
cl_uint RandomUint();
cl_uchar RandomChar();
cl_uchar RandomUchar();
cl_short RandomShort();
cl_ushort RandomUshort();
cl_long RandomLong();
cl_ulong RandomUlong();
float RandomFloat();

// A vector generator allocates a new vector with new[] (the caller deletes
// it) and fills its lanes in order.
typedef unsigned char* (*VectorGenerator)();

unsigned char* RandomInt8();
unsigned char* RandomInt16();
unsigned char* RandomUint8();
unsigned char* RandomUint16();
unsigned char* RandomShort8();
unsigned char* RandomShort16();
unsigned char* RandomUshort8();
unsigned char* RandomUshort16();
unsigned char* RandomChar8();
unsigned char* RandomChar16();
unsigned char* RandomUchar8();
unsigned char* RandomUchar16();
unsigned char* RandomFloat8();
unsigned char* RandomFloat16();

// The vector generators by type index * 2 + base index.
extern const VectorGenerator generators[14];
