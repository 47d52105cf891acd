// What a test family describes about itself, and how a family is added.
//
// Adding a family <op> (floor, multiply, power):
//   1. unionsuite/families/<op>/<op>_family.h: a traits struct derived from
//      FamilyDefaults that gives
//        kernelName                     the kernel's name ("_floor")
//        inputs                         1 (default) or 2 (inputB, bufferB)
//        kernelFill(Shape)              body lines 33 to 35 (loopBody,
//                                       statementBody) and lines 3 and 9
//        expected(const LaneInput&)     the reference value of one lane
//        comparison(Shape)              Comparison::ulp, exact or anyLane
//        writeMismatch(out, Shape, m)   the mismatch line, without its end
//      and, where the family differs, hides the defaults below (a bound per
//      member can be a 42-entry table indexed by memberIndex(shape, variant)).
//   2. unionsuite/families/<op>/<op>.h: UNIONSUITE_DECLARE_FAMILY(<op>)
//   3. unionsuite/families/<op>/<op>.cpp: UNIONSUITE_DEFINE_FAMILY(<op>, Traits)
//      (union_test.h), which makes the 42 classes TestCase_<op>_union_...,
//      their runners test_<op>_union_... and the table unionsuite::<op>Runners.
//   4. unionsuite/families/<op>/CMakeLists.txt: the library unionsuite_<op>
//      (alias unionsuite::<op>) linking unionsuite::harness; the driver links
//      it by that name.
//   5. In unionsuite/driver/sequence.cpp: the include of <op>.h and the
//      line &<op>Runners at the family's place in the sequence.
// Everything else (TestCase, runner protocol, kernel template, fill,
// comparisons, number format) is shared and needs no change.
#pragma once

#include "compare.h"
#include "kernel_source.h"
#include "layout.h"
#include "members.h"
#include "test_case.h"

#include <iosfwd>

namespace unionsuite {

// What the reference of one lane reads, as the fill left the bytes.
struct LaneInput {
    Shape shape;
    int element;
    int lane;
    float x; // integer lane of inputA, read as the element type, as float
    float y; // float lane of inputB (two-input families), else 0
};

// y as the two-input references take it: flushed when the device lacks
// denormals, except in the scalar shape, whose y is always a whole draw.
inline float referenceY(const LaneInput& in) {
    return in.shape == Shape::scalar ? in.y : referenceFlush(in.y);
}

// The failing lane or element of an iteration, for its mismatch line.
struct Mismatch {
    int element;
    double x; // integer lane of inputA as float
    double e; // expected
    double o; // device
};

// Defaults that a family's traits hide where the family differs.
struct FamilyDefaults {
    static constexpr int inputs = 1;
    static constexpr RunWord runWord = RunWord::verdictSoFar;
    static constexpr bool finiteForm = false; // true: the ULP test passes an infinite o
    static constexpr const char* bannerDots(Shape, int variant) { return "..."; }
    static constexpr int iterations(Shape, int variant) { return 10; }
    static constexpr int comparedElements(Shape, int variant, int numElements) {
        return numElements;
    }
    static constexpr int ulpBound(Shape, int variant) { return 0; }
};

// A family's kernel text for one member.
template <class Family> std::string familyKernelSource(Shape shape, int variant) {
    return kernelSource(shape, variant, Family::kernelName, Family::inputs,
                        Family::kernelFill(shape));
}

} // namespace unionsuite
