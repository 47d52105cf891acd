// The floor family: kernel `_floor` takes the floor of the integer lanes of
// InputA converted to float. A whole number is its own floor, so the host
// reference and the comparisons are the copy family's: e = x with no floor,
// exact test, and on the vector shapes one equal lane is enough.
#pragma once

#include "copy_family.h"

#include <ostream>

namespace unionsuite {

struct FloorFamily : CopyFamily {
    static constexpr const char* kernelName = "_floor";

    // Each body line is padded to column 130 like the lines around it. The
    // counts are fixed, so vector16's longer statement ends one column later.
    static KernelFill kernelFill(Shape shape) {
        switch (shape) {
        case Shape::arrays:
            return loopBody("c[tid].r[i] = floor(convert_float(a[tid].a[i]));", 74);
        case Shape::scalar:
            return statementBody("c[tid].r = floor(convert_float(a[tid].a));", 80, 130);
        default:
            return statementBody("c[tid].r = floor(" + convertFloat(shape) + "(a[tid].a));", 79,
                                 130);
        }
    }

    static void writeMismatch(std::ostream& out, Shape shape, const Mismatch& m) {
        out << (shapeInfo(shape).vector ? "c:" : "  c:") << m.e << " ocl:" << m.o;
    }
};

} // namespace unionsuite
