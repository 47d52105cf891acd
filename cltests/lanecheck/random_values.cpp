// lanecheck's random input values.
#include "random_values.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// A function pointer so the draw source can be replaced; it starts as std::rand.
int (*randomDraw)() = std::rand;

namespace {

float DrawUnit() {
    // Scales a draw by 2^-31: a draw of 2^30 gives 0.5.
    return static_cast<float>(randomDraw()) * 0x1p-31f;
}

// Converts toward zero, holding values beyond the type's range at its limits
// (a plain conversion of such a float is undefined).
template <typename Integer> Integer Saturate(float value) {
    using Limits = std::numeric_limits<Integer>;
    // 2^digits is one above max: 2^31 for cl_int and 2^32 for cl_uint, both exact in float.
    const float upper = std::ldexp(1.0f, Limits::digits); // Limits::max() + 1
    const float lower = Limits::is_signed ? -upper : 0.0f;
    // For example, a RandomInt product of exactly 2^31 returns INT_MAX.
    if (value >= upper)
        return Limits::max();
    // Values at or below lower return min: -2^31 for cl_int, and 0 or any negative value gives 0
    // for unsigned types.
    if (value > lower)
        return static_cast<Integer>(value);
    return Limits::min();
}

template <typename Lane, int lanes, Lane (*value)()> unsigned char* FillVector() {
    // Allocated with new[]; the caller deletes it with delete[].
    unsigned char* vector = new unsigned char[lanes * sizeof(Lane)];
    for (int lane = 0; lane < lanes; ++lane) {
        Lane v = value();
        // Each lane's bytes are copied in host byte order.
        std::memcpy(vector + lane * sizeof(Lane), &v, sizeof v);
    }
    return vector;
}

} // namespace

float RandomSignedUnit() {
    float a = DrawUnit();
    float b = DrawUnit();
    // Each call takes two draws, one for the magnitude and one for the sign.
    return b > 0.5f ? -a : a;
}

float RandomUnit() {
    return DrawUnit();
}
cl_int RandomInt() {
    return Saturate<cl_int>(RandomSignedUnit() * 0x1p31f);
}
cl_uint RandomUint() {
    return Saturate<cl_uint>(DrawUnit() * 0x1p32f);
}
cl_uchar RandomChar() {
    // The result type is unsigned, so a negative product is held at 0, the lower limit.
    return Saturate<cl_uchar>(RandomSignedUnit() * 255.0f);
}
cl_uchar RandomUchar() {
    return Saturate<cl_uchar>(DrawUnit() * 255.0f);
}
cl_short RandomShort() {
    return Saturate<cl_short>(RandomSignedUnit() * 32767.0f);
}
cl_ushort RandomUshort() {
    return Saturate<cl_ushort>(DrawUnit() * 65535.0f);
}
cl_long RandomLong() {
    return Saturate<cl_long>(RandomSignedUnit() * 0x1p63f);
}
cl_ulong RandomUlong() {
    return Saturate<cl_ulong>(DrawUnit() * 0x1p64f);
}
float RandomFloat() {
    // No integer conversion: the signed unit is scaled by FLT_MAX.
    return RandomSignedUnit() * FLT_MAX;
}

// Each vector generator fills its lanes from one scalar generator.
#define LANECHECK_VECTOR(name, Lane, lanes, value)                                                 \
    unsigned char* name() {                                                                        \
        return FillVector<Lane, lanes, value>();                                                   \
    }
LANECHECK_VECTOR(RandomInt8, cl_int, 8, RandomInt)
LANECHECK_VECTOR(RandomInt16, cl_int, 16, RandomInt)
LANECHECK_VECTOR(RandomUint8, cl_uint, 8, RandomUint)
LANECHECK_VECTOR(RandomUint16, cl_uint, 16, RandomUint)
LANECHECK_VECTOR(RandomShort16, cl_short, 16, RandomShort)
LANECHECK_VECTOR(RandomUshort8, cl_ushort, 8, RandomUshort)
LANECHECK_VECTOR(RandomUshort16, cl_ushort, 16, RandomUshort)
LANECHECK_VECTOR(RandomChar8, cl_uchar, 8, RandomChar)
LANECHECK_VECTOR(RandomChar16, cl_uchar, 16, RandomChar)
LANECHECK_VECTOR(RandomUchar8, cl_uchar, 8, RandomUchar)
LANECHECK_VECTOR(RandomUchar16, cl_uchar, 16, RandomUchar)
LANECHECK_VECTOR(RandomFloat8, float, 8, RandomFloat)
LANECHECK_VECTOR(RandomFloat16, float, 16, RandomFloat)
#undef LANECHECK_VECTOR

// The 8-lane short generator alone ends with an empty line.
unsigned char* RandomShort8() {
    // Prints an empty line after filling, which only this generator does.
    unsigned char* vector = FillVector<cl_short, 8, RandomShort>();
    std::printf("\n");
    return vector;
}

// Same order as views: type index * 2 + base index.
const VectorGenerator generators[14] = {
    RandomInt8,    RandomInt16,   RandomUint8,    RandomUint16,  RandomShort8,
    RandomShort16, RandomUshort8, RandomUshort16, RandomChar8,   RandomChar16,
    RandomUchar8,  RandomUchar16, RandomFloat8,   RandomFloat16,
};
