// Shapes, element types and the byte images of the element unions that the
// host shares with every kernel: lanes are written and read with memcpy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace unionsuite {

// In the order in which the driver runs each family's members.
enum class Shape { arrays, scalar, vector16, vector2, vector3, vector4, vector8 };

struct ShapeInfo {
    const char* word;      // as in the test name: "vector16"
    const char* guard;     // header guard of the kernel source
    const char* width;     // lane count appended to vector types: "16", "" for arrays and scalar
    const char* dimension; // appended to member names: "[4]" for arrays
    int lanes;             // lanes filled and compared (vector3: 3)
    int elementBytes;      // 32, or 64 for vector16
    bool vector;
};

constexpr ShapeInfo shapeInfo(Shape shape) {
    switch (shape) {
    case Shape::arrays:
        return {"arrays", "_TYPES_H_", "", "[4]", 4, 32, false};
    case Shape::scalar:
        return {"scalar", "_TYPES2_H_", "", "", 1, 32, false};
    case Shape::vector16:
        return {"vector16", "_TYPES8_H_", "16", "", 16, 64, true};
    case Shape::vector2:
        return {"vector2", "_TYPES3_H_", "2", "", 2, 32, true};
    case Shape::vector3:
        return {"vector3", "_TYPES5_H_", "3", "", 3, 32, true};
    case Shape::vector4:
        return {"vector4", "_TYPES6_H_", "4", "", 4, 32, true};
    case Shape::vector8:
        return {"vector8", "_TYPES7_H_", "8", "", 8, 32, true};
    }
    return {"", "", "", "", 0, 0, false};
}

// The integer element type of variant 1 to 6. `char` is signed, as in
// OpenCL C, whatever the host's plain char is.
struct ElementType {
    const char* word;
    int width; // bytes per integer lane
    bool isSigned;
};

constexpr ElementType elementType(int variant) {
    constexpr ElementType types[] = {{"int", 4, true},     {"uint", 4, false}, {"short", 2, true},
                                     {"ushort", 2, false}, {"char", 1, true},  {"uchar", 1, false}};
    return types[variant - 1];
}

// One element of a host array: the bytes of an InputA, InputB or Result union.
template <int Bytes> struct ElementImage { unsigned char bytes[Bytes]; };

// Integer lane `lane` takes the low `type.width` bytes of `value`.
void storeIntLane(unsigned char* element, ElementType type, int lane, int value);
// Float lane `lane` takes `value`.
void storeFloatLane(unsigned char* element, int lane, float value);
// Integer lane `lane`, read with the type's width and signedness, converted to
// float in the host's current rounding mode.
float intLaneAsFloat(const unsigned char* element, ElementType type, int lane);
float floatLane(const unsigned char* element, int lane);

// The fill step: for elements 0 to count - 1, lane by lane: integer lane of
// A, float lane of A, and with `b` the same for B, each from the next draw
// (floats converted in the host's current rounding mode).
void fillLanes(unsigned char* a, unsigned char* b, std::size_t elementBytes, int count, Shape shape,
               ElementType type, const std::function<int()>& draw);

} // namespace unionsuite
