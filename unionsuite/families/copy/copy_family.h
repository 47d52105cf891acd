// The copy family: kernel `copy` converts the integer lanes of InputA to
// float; exact test, and on the vector shapes one equal lane is enough.
#pragma once

#include "family.h"

#include <ostream>

namespace unionsuite {

struct CopyFamily : FamilyDefaults {
    static constexpr const char* kernelName = "copy";

    static KernelFill kernelFill(Shape shape) {
        switch (shape) {
        case Shape::arrays:
            return loopBody("c[tid].r[i] = convert_float(a[tid].a[i]);", 83);
        case Shape::scalar: {
            KernelFill fill = statementBody("c[tid].r = convert_float(a[tid].a);", 83, 99);
            fill.line3 = {0, "#", 131};
            fill.line9 = {0, "#", 123};
            return fill;
        }
        default:
            return statementBody("c[tid].r = " + convertFloat(shape) + "(a[tid].a);", 92);
        }
    }

    static float expected(const LaneInput& in) { return in.x; }

    static constexpr Comparison comparison(Shape shape) {
        return shapeInfo(shape).vector ? Comparison::anyLane : Comparison::exact;
    }

    static void writeMismatch(std::ostream& out, Shape, const Mismatch& m) {
        out << "c:" << m.e << " ocl:" << m.o;
    }
};

} // namespace unionsuite
