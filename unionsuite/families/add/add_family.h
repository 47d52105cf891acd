// The addition family: kernel `sum` adds the integer lanes of InputA,
// converted to float, to the float lanes of InputB; 2-ULP tolerance. The
// multiply family shares its kernel shape and comparison with another
// operator.
#pragma once

#include "family.h"

#include <ostream>
#include <string>

namespace unionsuite {

// A two-input family whose kernel combines each converted integer lane of
// InputA with the float lane of InputB by `Op`, judged by the 2-ULP test.
template <char Op> struct ArithmeticFamily : FamilyDefaults {
    static constexpr int inputs = 2;

    static KernelFill kernelFill(Shape shape) {
        const std::string op = std::string(" ") + Op + " ";
        switch (shape) {
        case Shape::arrays:
            return loopBody("c[tid].r[i] = a[tid].a[i]" + op + "b[tid].b[i];", 83);
        case Shape::scalar:
            return statementBody("c[tid].r = a[tid].a" + op + "b[tid].b;", 92);
        default:
            return statementBody(
                "c[tid].r = " + convertFloat(shape) + "(a[tid].a)" + op + "b[tid].b;", 92);
        }
    }

    static constexpr Comparison comparison(Shape) { return Comparison::ulp; }
    static constexpr int ulpBound(Shape, int) { return 2; }

    static void writeMismatch(std::ostream& out, Shape, const Mismatch& m) {
        out << "  c:" << m.e << " ocl:" << m.o;
    }
};

struct AddFamily : ArithmeticFamily<'+'> {
    static constexpr const char* kernelName = "sum";

    static float expected(const LaneInput& in) { return in.x + referenceY(in); }
};

} // namespace unionsuite
