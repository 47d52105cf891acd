// The power family: kernel `power` raises the integer lanes of InputA,
// converted to float, to a whole power (the lane index on arrays, the
// element index elsewhere); ULP test in its finite form, bound per member.
#pragma once

#include "family.h"

#include <cmath>
#include <ostream>
#include <string>

namespace unionsuite {

// Bound in units in the last place of each member, by memberIndex: one row
// per shape in the driver's order, variants 1 to 6 across.
inline constexpr int powerUlpBounds[familySize] = {
    128, 128, 128, 128, 256, 128, // arrays
    128, 128, 256, 128, 128, 128, // scalar
    128, 128, 256, 256, 256, 128, // vector16
    128, 128, 256, 512, 256, 256, // vector2
    128, 128, 128, 512, 128, 128, // vector3
    128, 128, 256, 256, 256, 128, // vector4
    128, 128, 256, 256, 128, 128, // vector8
};

struct PowerFamily : FamilyDefaults {
    static constexpr const char* kernelName = "power";
    static constexpr RunWord runWord = RunWord::iteration;
    static constexpr bool finiteForm = true;

    // The statement lines carry no trailing blanks.
    static KernelFill kernelFill(Shape shape) {
        switch (shape) {
        case Shape::arrays:
            return loopBody("c[tid].r[i] = pow(convert_float(a[tid].a[i]),convert_float(i));", 0);
        case Shape::scalar:
            return statementBody("c[tid].r = pow(convert_float(a[tid].a),convert_float(tid));", 0);
        default: {
            const std::string convert = convertFloat(shape);
            return statementBody("c[tid].r = pow(" + convert + "(a[tid].a)," + convert + "((float" +
                                     shapeInfo(shape).width + ")tid));",
                                 0);
        }
        }
    }

    static float exponent(const LaneInput& in) {
        return static_cast<float>(in.shape == Shape::arrays ? in.lane : in.element);
    }

    static float expected(const LaneInput& in) {
        return std::pow(referenceFlush(in.x), referenceFlush(exponent(in)));
    }

    static constexpr Comparison comparison(Shape) { return Comparison::ulp; }
    static constexpr int ulpBound(Shape shape, int variant) {
        return powerUlpBounds[memberIndex(shape, variant)];
    }

    static constexpr int iterations(Shape shape, int variant) {
        return shape == Shape::vector3 && variant == 4 ? 9 : 10;
    }
    static constexpr int comparedElements(Shape shape, int variant, int numElements) {
        if (shape == Shape::vector3 && variant == 3)
            return numElements > 1 ? numElements - 1 : 0;
        return numElements;
    }

    // vector4 and vector8 put no blank after the labels' colons.
    static void writeMismatch(std::ostream& out, Shape shape, const Mismatch& m) {
        const bool tight = shape == Shape::vector4 || shape == Shape::vector8;
        out << (tight ? "  x:" : "  x: ") << m.x << (tight ? "  y:" : "  y: ") << m.element
            << "  c:" << m.e << " ocl:" << m.o;
    }
};

} // namespace unionsuite
