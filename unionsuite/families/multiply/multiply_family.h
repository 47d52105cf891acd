// The multiply family: kernel `multiply` multiplies the integer lanes of
// InputA, converted to float, by the float lanes of InputB; 2-ULP tolerance.
// Its kernel shape and comparison are the addition family's.
#pragma once

#include "add_family.h"

namespace unionsuite {

struct MultiplyFamily : ArithmeticFamily<'*'> {
    static constexpr const char* kernelName = "multiply";

    static float expected(const LaneInput& in) { return in.x * referenceY(in); }

    // The arrays banners end in two full stops.
    static constexpr const char* bannerDots(Shape shape, int) {
        return shape == Shape::arrays ? ".." : "...";
    }
};

} // namespace unionsuite
