// Lane access on element byte images, and the fill step.
#include "layout.h"

#include <cstring>

namespace unionsuite {

// The lane starts at byte lane * width, and the low width bytes of the 32-bit pattern are copied.
// For example, a short at lane 3 starts at byte 6, and -1 stored into a uchar lane gives 0xFF.
void storeIntLane(unsigned char* element, ElementType type, int lane, int value) {
    // Little-endian: the low bytes of the value come first.
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    std::memcpy(element + lane * type.width, &bits, type.width);
}

void storeFloatLane(unsigned char* element, int lane, float value) {
    // Float lanes use a fixed 4-byte stride from the start of the same element as the integer
    // lanes. With width 4, float lane n therefore overwrites integer lane n.
    std::memcpy(element + lane * 4, &value, 4);
}

namespace {

// memcpy reads the bytes even when they are unaligned. Converting a 32-bit value can round:
// 16777217 becomes 16777216 under round-to-nearest.
template <typename T> float laneAsFloat(const unsigned char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return static_cast<float>(value);
}

} // namespace

float intLaneAsFloat(const unsigned char* element, ElementType type, int lane) {
    const unsigned char* bytes = element + lane * type.width;
    // Widths other than 4 and 2 are read as one byte. The same byte 0xFF reads as -1.0 for char
    // and 255.0 for uchar.
    switch (type.width) {
    case 4:
        return type.isSigned ? laneAsFloat<std::int32_t>(bytes) : laneAsFloat<std::uint32_t>(bytes);
    case 2:
        return type.isSigned ? laneAsFloat<std::int16_t>(bytes) : laneAsFloat<std::uint16_t>(bytes);
    default:
        return type.isSigned ? laneAsFloat<std::int8_t>(bytes) : laneAsFloat<std::uint8_t>(bytes);
    }
}

float floatLane(const unsigned char* element, int lane) {
    float value;
    std::memcpy(&value, element + lane * 4, 4);
    return value;
}

// Each lane calls draw twice for A, and twice more when b is given, so the order of the draws
// fixes which value lands where. For example, vector3 with count 10 and two inputs makes 120
// draws.
void fillLanes(unsigned char* a, unsigned char* b, std::size_t elementBytes, int count, Shape shape,
               ElementType type, const std::function<int()>& draw) {
    const int lanes = shapeInfo(shape).lanes;
    for (int i = 0; i < count; ++i) {
        unsigned char* elementA = a + i * elementBytes;
        // A null b skips the B stores and their draws.
        unsigned char* elementB = b ? b + i * elementBytes : nullptr;
        for (int lane = 0; lane < lanes; ++lane) {
            storeIntLane(elementA, type, lane, draw());
            storeFloatLane(elementA, lane, static_cast<float>(draw()));
            if (elementB) {
                storeIntLane(elementB, type, lane, draw());
                storeFloatLane(elementB, lane, static_cast<float>(draw()));
            }
        }
    }
}

} // namespace unionsuite
