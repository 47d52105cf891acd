// The multiply family: kernel `multiply` multiplies the integer lanes of
// InputA, converted to float, by the float lanes of InputB; 2-ULP tolerance.
#pragma once

#include "family.h"

#include <ostream>

namespace unionsuite {

struct MultiplyFamily : FamilyDefaults {
    static constexpr const char* kernelName = "multiply";
    static constexpr int inputs = 2;

    static KernelFill kernelFill(Shape shape) {
        switch (shape) {
        case Shape::arrays:
            return loopBody("c[tid].r[i] = a[tid].a[i] * b[tid].b[i];", 83);
        case Shape::scalar:
            return statementBody("c[tid].r = a[tid].a * b[tid].b;", 92);
        default:
            return statementBody("c[tid].r = " + convertFloat(shape) + "(a[tid].a) * b[tid].b;",
                                 92);
        }
    }

    static float expected(const LaneInput& in) { return in.x * referenceY(in); }

    static constexpr Comparison comparison(Shape) { return Comparison::ulp; }
    static constexpr int ulpBound(Shape, int) { return 2; }

    // The arrays banners end in two full stops.
    static constexpr const char* bannerDots(Shape shape, int) {
        return shape == Shape::arrays ? ".." : "...";
    }

    static void writeMismatch(std::ostream& out, Shape, const Mismatch& m) {
        out << "  c:" << m.e << " ocl:" << m.o;
    }
};

} // namespace unionsuite
