// A test's input vector and the byte-wise check of its kernel's copy.
#include "copy_check.h"

#include "random_values.h"
#include "test_list.h"

#include <cstdio>
#include <cstring>

// Every view returns its argument unchanged; the type in its name does not change the bytes, so
// lanes are compared byte by byte for every type.
#define LANECHECK_VIEW(name)                                                                       \
    const unsigned char* name(const unsigned char* vector) {                                       \
        return vector;                                                                             \
    }
LANECHECK_VIEW(ViewInt8)
LANECHECK_VIEW(ViewInt16)
LANECHECK_VIEW(ViewUint8)
LANECHECK_VIEW(ViewUint16)
LANECHECK_VIEW(ViewShort8)
LANECHECK_VIEW(ViewShort16)
LANECHECK_VIEW(ViewUshort8)
LANECHECK_VIEW(ViewUshort16)
LANECHECK_VIEW(ViewChar8)
LANECHECK_VIEW(ViewChar16)
LANECHECK_VIEW(ViewUchar8)
LANECHECK_VIEW(ViewUchar16)
LANECHECK_VIEW(ViewFloat8)
LANECHECK_VIEW(ViewFloat16)
#undef LANECHECK_VIEW

const VectorView views[14] = {
    ViewInt8,     ViewInt16, ViewUint8,  ViewUint16, ViewShort8,  ViewShort16, ViewUshort8,
    ViewUshort16, ViewChar8, ViewChar16, ViewUchar8, ViewUchar16, ViewFloat8,  ViewFloat16,
};

namespace {

// The shared index into generators, views and baseVectorBytes: type index * 2 + base index, so
// type 1 with base 1 gives 3.
int VectorKind() {
    return testTypeIndex[currentTest] * 2 + testBaseIndex[currentTest];
}

} // namespace

unsigned char* MakeInput() {
    return generators[VectorKind()]();
}

int CompareValues(const unsigned char* input, const unsigned char* output,
                  const cl_uint* elementMap) {
    // This only prints a line with no newline and does not stop the check.
    if (sizeof(size_t) != sizeof(int))
        std::printf("FATAL ERROR , sizeof(size_t) is not equal to sizeof(int)");
    int kind = VectorKind();
    cl_uint lanes = baseSizes[testBaseIndex[currentTest]];
    // Bytes per lane: for example, 32 vector bytes over 8 lanes gives 4.
    size_t elementSize = baseVectorBytes[kind] / lanes;
    const unsigned char* expected = views[kind](input);
    const unsigned char* actual = views[kind](output);
    // Output lane i is compared with input lane elementMap[i]; the first mismatch returns 0.
    for (cl_uint lane = 0; lane < lanes; ++lane)
        if (std::memcmp(actual + lane * elementSize, expected + elementMap[lane] * elementSize,
                        elementSize) != 0)
            return 0;
    return 1;
}
