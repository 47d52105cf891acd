// The 42 members every family has (seven shapes times variants 1 to 6, in
// the driver's order) as a macro over rows, and the declarations of a
// family's runners. Light enough for the driver to include.
#pragma once

#include "layout.h"

#include <array>

namespace unionsuite {

using Runner = int (*)();
constexpr int familySize = 42;
// A family's runners in the driver's order.
using FamilyRunners = std::array<Runner, familySize>;

// Position of a member in its family's table (0 to 41).
constexpr int memberIndex(Shape shape, int variant) {
    return static_cast<int>(shape) * 6 + variant - 1;
}

} // namespace unionsuite

// X(op, Family, shape, variant) for each member, in the driver's order.
#define UNIONSUITE_VARIANTS(X, op, Family, shape)                                                  \
    X(op, Family, shape, 1)                                                                        \
    X(op, Family, shape, 2)                                                                        \
    X(op, Family, shape, 3)                                                                        \
    X(op, Family, shape, 4)                                                                        \
    X(op, Family, shape, 5)                                                                        \
    X(op, Family, shape, 6)
#define UNIONSUITE_MEMBERS(X, op, Family)                                                          \
    UNIONSUITE_VARIANTS(X, op, Family, arrays)                                                     \
    UNIONSUITE_VARIANTS(X, op, Family, scalar)                                                     \
    UNIONSUITE_VARIANTS(X, op, Family, vector16)                                                   \
    UNIONSUITE_VARIANTS(X, op, Family, vector2)                                                    \
    UNIONSUITE_VARIANTS(X, op, Family, vector3)                                                    \
    UNIONSUITE_VARIANTS(X, op, Family, vector4)                                                    \
    UNIONSUITE_VARIANTS(X, op, Family, vector8)

#define UNIONSUITE_DECLARE_RUNNER(op, Family, shape, variant)                                      \
    int test_##op##_union_##shape##_##variant();

// In a family's header: its 42 runners (test_add_union_arrays_1 ...) and
// its table unionsuite::<op>Runners.
#define UNIONSUITE_DECLARE_FAMILY(op)                                                              \
    UNIONSUITE_MEMBERS(UNIONSUITE_DECLARE_RUNNER, op, ~)                                           \
    namespace unionsuite {                                                                         \
    extern const FamilyRunners op##Runners;                                                        \
    }
